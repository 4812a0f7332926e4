// Stand-in classes until this family of events lands: the trigger sizes and codes of the
// family, base operations.
#include "stage/factory_makers.h"
#include "story/event_base.h"

class Tatehuda01 final : public cEventObjectBase {
public:
    Tatehuda01() {
        halfWidth = 20;
        halfHeight = 20;
        standHeight = 20;
        code = 600;
    }
};

class Tatehuda_vimmel final : public cEventObjectBase {
public:
    Tatehuda_vimmel() {
        halfWidth = 20;
        halfHeight = 20;
        standHeight = 20;
        code = 601;
    }
};

cEventObjectBase* create_Tatehuda01() { return new Tatehuda01(); }
cEventObjectBase* create_Tatehuda_vimmel() { return new Tatehuda_vimmel(); }
