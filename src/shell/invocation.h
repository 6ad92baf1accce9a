#pragma once

#include "shell/reply.h"

#include <string>

namespace palvo::shell {

class App;
class Window;

// One command call of a page as the shell hands it over: the name as sent, the
// JSON body text, the calling window and the reply that takes exactly one answer.
struct Invocation {
    std::string command;
    std::string body; // JSON text; from our page API always an object
    App* app { nullptr };
    Window* window { nullptr };
    Reply reply;
};

} // namespace palvo::shell
