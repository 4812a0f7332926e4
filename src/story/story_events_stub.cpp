// Stand-in classes until this family of events lands: the trigger sizes and codes of the
// family, base operations.
#include "stage/factory_makers.h"
#include "story/event_base.h"

// story_events.h defines classes of the same names and story_events.cpp the same create functions.
// Including that header here would define the classes twice, and linking both sources would clash
// on the functions.
class cVimmel_Opening final : public cEventObjectBase {
public:
    cVimmel_Opening() {
        halfWidth = 20;
        halfHeight = 40;
        standHeight = 20;
        code = 518;
    }
};

class cZefaQuillaEvent final : public cEventObjectBase {
public:
    cZefaQuillaEvent() {
        halfWidth = 20;
        halfHeight = 20;
        standHeight = 20;
        code = 519;
    }
};

class cVimmel_LastBattle final : public cEventObjectBase {
public:
    cVimmel_LastBattle() {
        halfWidth = 40;
        halfHeight = 40;
        standHeight = 20;
        code = 520;
    }
};

class cEndingEvent final : public cEventObjectBase {
public:
    cEndingEvent() {
        halfWidth = 40;
        halfHeight = 40;
        standHeight = 20;
        code = 521;
    }
};

class cExtraStartEvent final : public cEventObjectBase {
public:
    cExtraStartEvent() {
        halfWidth = 20;
        halfHeight = 20;
        standHeight = 20;
        // Stays 0, although the full class passes 523 to takeShape; the other four carry the
        // number their full class passes. A search for code 523 would not match this object.
        code = 0;
    }
};

// Names and signatures must stay equal to those in story_events.cpp, so that callers need no
// change when one source replaces the other.
cEventObjectBase* create_cVimmel_Opening() { return new cVimmel_Opening(); }
cEventObjectBase* create_cZefaQuillaEvent() { return new cZefaQuillaEvent(); }
cEventObjectBase* create_cVimmel_LastBattle() { return new cVimmel_LastBattle(); }
cEventObjectBase* create_cEndingEvent() { return new cEndingEvent(); }
cEventObjectBase* create_cExtraStartEvent() { return new cExtraStartEvent(); }
