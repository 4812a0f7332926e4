// Stand-in classes until this family of events lands: the trigger sizes and codes of the
// family, base operations.
#include "stage/factory_makers.h"
#include "story/event_base.h"

// Sets only the trigger's sizes and code; everything else is the base class's behaviour.
class Event01 final : public cEventObjectBase {
public:
    Event01() {
        // Half sizes: the zone is 40 wide and 80 high.
        halfWidth = 20;
        halfHeight = 40;
        standHeight = 20;
        code = 501;
    }
};

class Event02 final : public cEventObjectBase {
public:
    Event02() {
        halfWidth = 20;
        halfHeight = 40;
        standHeight = 20;
        code = 502;
    }
};

class cMapChange_Jouge final : public cEventObjectBase {
public:
    cMapChange_Jouge() {
        // Wider than high, 80 by 40, the reverse of the two door-sized triggers above.
        halfWidth = 40;
        halfHeight = 20;
        standHeight = 20;
        code = 503;
    }
};

class cMapChange_Arrow final : public cEventObjectBase {
public:
    cMapChange_Arrow() {
        halfWidth = 40;
        halfHeight = 40;
        standHeight = 20;
        // Zero here, where the other three carry 501 to 503.
        code = 0;
    }
};

// Each maker returns a fresh object and keeps no pointer to it.
cEventObjectBase* create_Event01() { return new Event01(); }
cEventObjectBase* create_Event02() { return new Event02(); }
cEventObjectBase* create_cMapChange_Jouge() { return new cMapChange_Jouge(); }
cEventObjectBase* create_cMapChange_Arrow() { return new cMapChange_Arrow(); }
