// Stand-in classes until this family of events lands: the trigger sizes and codes of the
// family, base operations.
#include "stage/factory_makers.h"
#include "story/event_base.h"

// No operation is overridden in these classes, so each object behaves as the base class does and
// differs only in the fields its constructor fills in. Position and parameters are not set here
// and have to come from whoever creates the object.
class ItemGet final : public cEventObjectBase {
public:
    ItemGet() {
        halfWidth = 40;
        halfHeight = 40;
        standHeight = 20;
        code = 700;
    }
};

class ItemGet_Bakudan final : public cEventObjectBase {
public:
    ItemGet_Bakudan() {
        halfWidth = 40;
        halfHeight = 40;
        standHeight = 20;
        code = 701;
    }
};

class EXItemGet final : public cEventObjectBase {
public:
    // cExtraStartEvent passes the same number, 705, to createEvent when it leaves tool 4 on the
    // map, so the two places have to change together.
    EXItemGet() {
        halfWidth = 40;
        halfHeight = 40;
        standHeight = 20;
        code = 705;
    }
};

class ItemBlock final : public cEventObjectBase {
public:
    ItemBlock() {
        halfWidth = 20;
        halfHeight = 20;
        standHeight = 20;
        code = 710;
        // Set only here and in cDoor; the other classes keep the base's value.
        solid = 1;
    }
};

class cKey final : public cEventObjectBase {
public:
    cKey() {
        halfWidth = 20;
        halfHeight = 20;
        standHeight = 20;
        code = 720;
    }
};

class cDoor final : public cEventObjectBase {
public:
    cDoor() {
        halfWidth = 40;
        halfHeight = 40;
        standHeight = 40;
        code = 730;
        solid = 1;
    }
};

class cUFO final : public cEventObjectBase {
public:
    cUFO() {
        halfWidth = 30;
        halfHeight = 30;
        standHeight = 20;
        code = 740;
    }
};

class SavePoint final : public cEventObjectBase {
public:
    SavePoint() {
        halfWidth = 40;
        halfHeight = 40;
        standHeight = 40;
        code = 750;
    }
};

class GoWorldSelect final : public cEventObjectBase {
public:
    GoWorldSelect() {
        halfWidth = 40;
        halfHeight = 40;
        standHeight = 40;
        // The sizes equal SavePoint's, so the code is all that tells the two apart.
        code = 751;
    }
};

class MAXENUP final : public cEventObjectBase {
public:
    MAXENUP() {
        halfWidth = 30;
        halfHeight = 30;
        standHeight = 20;
        code = 760;
    }
};

class GondaCollectItem final : public cEventObjectBase {
public:
    GondaCollectItem() {
        halfWidth = 20;
        halfHeight = 20;
        standHeight = 20;
        code = 761;
    }
};

// The classes are defined in this source file, so other code reaches them through these functions
// and sees only the base type. Each call allocates a new object and keeps no pointer to it, which
// leaves its lifetime to the caller.
cEventObjectBase* create_ItemGet() { return new ItemGet(); }
cEventObjectBase* create_ItemGet_Bakudan() { return new ItemGet_Bakudan(); }
cEventObjectBase* create_EXItemGet() { return new EXItemGet(); }
cEventObjectBase* create_ItemBlock() { return new ItemBlock(); }
cEventObjectBase* create_cKey() { return new cKey(); }
cEventObjectBase* create_cDoor() { return new cDoor(); }
cEventObjectBase* create_cUFO() { return new cUFO(); }
cEventObjectBase* create_SavePoint() { return new SavePoint(); }
cEventObjectBase* create_GoWorldSelect() { return new GoWorldSelect(); }
cEventObjectBase* create_MAXENUP() { return new MAXENUP(); }
cEventObjectBase* create_GondaCollectItem() { return new GondaCollectItem(); }
