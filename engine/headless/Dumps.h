#pragma once

#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <string_view>

namespace engine {

// The state dumps a script or the command line asks for, each written as a block headed
// "== WHAT @FRAME". "objects", "components", "looks", "cameras", "prefs" and "log" are the engine's; the game
// registers "board", "state" and "host".
class Dumps {
public:
    // The block's text, one line each, without the header.
    using Writer = std::function<std::string()>;

    // Adds a dump, or replaces the one of that name.
    static void Register(std::string what, Writer writer);
    // A name a script may ask for: the engine's, "board", "state", "host", or one registered.
    static bool Known(std::string_view what);
    // Writes the block; false, with a log line, when nothing is registered under that name.
    static bool Write(std::ostream& out, std::string_view what, int64_t frame);

    // Every object as a name tree in creation order, each child two spaces in from its parent, one
    // a line: `name active=1 pos=X,Y,Z box=X1,Y1,X2,Y2 text="..."`, box only with a collider, text
    // only with a text mesh (a line break written \n, a quote \").
    static std::string Objects();
    // The same tree, one object a line with its components by type:
    // `name: Camera, Animation(Clip{Event Event}; Clip), Animator(State{Event}; State)`, an
    // Animation's clips and an Animator's states in brackets, each with the methods its clip's events call.
    static std::string Components();

    // How the shown objects look: every text and sprite active in the hierarchy, one a line, as
    // `path/of/object font=F size=S color=R,G,B,A` for a text (size is the character size and the
    // world height of its bounds) and `path/of/object sprite=S color=R,G,B,A enabled=0|1` for a sprite.
    static std::string Looks();

    // Every camera in creation order, one a line: `name pos=X,Y,Z size=S`, S half the height it
    // sees, and ` off` after a camera that draws nothing.
    static std::string Cameras();
};

}  // namespace engine
