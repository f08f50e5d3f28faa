#pragma once

#include <string>
#include <utility>
#include <vector>

#include "common/PngWriter.h"

namespace vantor {
class Scene;
}

namespace vantor::tools {

class LevelBuilder;

// Where the maze's cup lies on its board: its centre from the board's centre, the board
// level (pixels). The ball, once home, rests there and turns with the board.
struct BoardOffset {
    int x;
    int y;
};
inline constexpr BoardOffset MAZE_CUP{115, 40};

// "boards": a room of four board puzzles. A 3 x 4 mosaic of tiles to be turned upright, a
// tilting maze whose ball must roll into the corner by its right wall, three bells to be
// rung in the order a plate above them shows, and three pictures of one view to be put in
// their places two at a time.
// Each puzzle's done event sets a variable "boards.<puzzle>" to "done".
bool writeBoardsLevel(const std::string& path);
// The boards' pictures: the mosaic's twelve tiles (one picture cut up), the maze's board and
// ball (rolling, and at rest in its cup), the three bells and their clue, the three framed
// thirds of a view, the lights behind the boards, and the room's background.
std::vector<std::pair<std::string, Image>> drawBoardsPictures();
// The workshop's way to the boards room: a signpost that loads it.
void addBoardsSign(LevelBuilder& level, Scene& workshop);

} // namespace vantor::tools
