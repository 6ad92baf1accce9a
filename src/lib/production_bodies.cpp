// Plugs each command's own body into the dispatcher's table of bodies.
#include "lib/production_bodies.h"

#include "lib/greet.h"

namespace palvo {

CommandBodies production_bodies()
{
    CommandBodies bodies;
    bodies.greet = greet;
    return bodies;
}

} // namespace palvo
