/*
 * Holds the level list as constant tables and hands them out by reference through three static
 * lookups. The rows are string views into literals, so nothing is copied or owned and a returned
 * reference stays good for the whole run. A lookup by number clamps it first, so a number out of
 * range yields the nearest entry instead of an error. Rows are indexed from the top here, so code
 * that counts rows from the bottom has to flip them.
 */
#include "tools/levelgen/LevelDesign.h"

#include <algorithm>

namespace {

// Each world brings in one mission kind and a few cells, and mixes what came before.
const LevelDesign::World kWorldLines[LevelDesign::kWorlds] = {
    {"S S S S S J C S J C S B J C B S+C J C B J+C", 5, 5, "1F|2"},
    {"C s B J S B c J C B s J C B S+J j B C J B+C", 5, 5, "1F2D|MY"},
    {"C J B C c S J B C j C B s J C+J B C J b S+B", 5, 5, "12FM|3VHY"},
    {"R C J R B C R J s R C B R J+S R C c R J R+C", 5, 5, "12FD|CBS"},
    {"C J B R C J B R S J C R B J c R j C+B R J", 5, 6, "123F|KUY"},
    {"W C J W R B W J C W s W R J W C+J W B J W+S", 5, 6, "12FL|DKM"},
    {"D C J D W R D B J D C D R W D J+C C D B D+S", 5, 6, "12FJ|LKC"},
    {"r C W D w J C d R W J b C W+J r D C w J d", 5, 6, "123J|LUY"},
    {"C R W D J B c r w d C+J R W D B+C s J W R D", 6, 6, "123F|JLKC"},
    {"D W R C J B d w r c j b C+B W+J R+S D J C W R", 6, 6, "23FM|JKLUY"},
    {"C W R D J B W+S C+J d r w c j b S+B D R W J C", 6, 6, "23FCD|JKLUYM"},
};

// Text row r is board row 8 - r when rows are counted from the bottom. Each outline mirrors left
// to right, and the first is the full board. A row left out of an entry still compiles and becomes
// an empty view, so check that a new outline has nine rows of nine characters.
const std::vector<LevelDesign::Board> kShapes = {
    {".........", ".........", ".........", ".........", ".........", ".........", ".........", ".........",
     "........."},
    {"D.......D", ".........", ".........", ".........", ".........", ".........", ".........", ".........",
     "D.......D"},
    {".........", ".........", ".........", "...D.D...", ".........", "...D.D...", ".........", ".........",
     "........."},
    {"NN.....NN", "N.......N", ".........", ".........", ".........", ".........", ".........", ".........",
     "........."},
    {".........", ".........", ".D.....D.", ".D.....D.", ".........", ".........", ".........", ".........",
     "........."},
    {"....M....", "....M....", ".........", ".........", ".........", "..M...M..", ".........", ".........",
     "........."},
    {"DD.....DD", "D.......D", ".........", ".........", "....D....", ".........", ".........", ".........",
     "........."},
    {".........", ".........", "..MM.MM..", ".........", ".........", ".........", ".D.....D.", ".........",
     "........."},
};

// Five colours. Level 1: swap (1,4)-(2,4), then (4,6)-(4,5); level 2: a four in column 4 by
// (3,4)-(4,4), then (2,3)-(2,2); level 3: an L by (7,6)-(6,6), then (2,3)-(2,2); level 4: a five in
// row 6 by (2,7)-(2,6); level 5: the bomb and the stripe at (3,4) and (4,4).
const LevelDesign::Board kTutorialColours[5] = {
    {"GRGROYRRY", "YGBGORYOY", "GOYGGOGRG", "BORYBGGBG", "OBYYOBRYR", "GGBBOBRYR", "YBBOYROBG", "BOYBYYBRG",
     "RBBOORGRR"},
    {"OGBGYYOGB", "RRBGBRGBO", "RORRBYYBY", "BRRGRGOYR", "RYGRBOBRO", "YGYYRBRYY", "YYOGRYRBB", "BBRGBYORG",
     "BYRROOBGG"},
    {"BORBBRYBB", "YORYBGRRG", "RROBOOGOO", "OOBBGYORG", "GYOGROOGO", "OOYGOBBYR", "YYBOGYORR", "YRYBBGGOY",
     "RYGYROBGG"},
    {"GYRGRYBBR", "YBGRROOGR", "GGOGGBOBB", "YRYOYOBGY", "BGBYROOBO", "YYRORRYYB", "YYGOYRBRY", "RBBYRGBOY",
     "BRYOROYYO"},
    {"GRRGOGRGO", "YOYGGRRYB", "GGOOBRORG", "RROBOBOBY", "YGYRRBRYB", "YBOBBYBYR", "GYGRGOORG", "YGGRRGOYO",
     "GGBYOGROY"},
};

}  // namespace

// World 1 sits at index 0: world 3 reads entry 2, while 0 reads world 1 and 12 reads world 11.
const LevelDesign::World& LevelDesign::WorldAt(int world) { return kWorldLines[std::clamp(world, 1, kWorlds) - 1]; }

const std::vector<LevelDesign::Board>& LevelDesign::Shapes() { return kShapes; }

// The level number alone does not tell whether a tutorial board applies: level 7 would get the
// board of level 5. The caller has to check for world 1 and levels 1 to 5 first.
const LevelDesign::Board& LevelDesign::TutorialColours(int level) {
    return kTutorialColours[std::clamp(level, 1, 5) - 1];
}
