/*
 * Passes the command line to AppFrame::Run and returns its result.
 */
#include "frame/app_frame.h"

int main(int argc, char** argv) { return AppFrame::Run(argc, argv); }
