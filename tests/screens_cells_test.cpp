// The seven cell pictures are told apart without their colours: each pair must
// differ clearly in grey and through simulations of the three colour-vision
// deficiencies. No display needed: the pictures are read with SDL_image.
//
// Measure: each picture composited over black (the board's well is dark), then
// every pixel through the simulation's 3 x 3 matrix on its R, G, B values
// (clamped to 0..255); the difference of two cells is the mean absolute
// difference over all channels of all 40 x 40 pixels. A pair passes at
// MIN_CELL_DIFFERENCE or more. Before the cells had marks of their own, kinds 2
// and 6 (blue and violet) differed by about 10 under deuteranopia, and kinds 2
// and 4 (blue and red) by under 1 in grey.
#include <gtest/gtest.h>

#include <SDL_image.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

namespace {

const double MIN_CELL_DIFFERENCE = 18.0;
const int KINDS = 7;

struct Simulation {
    const char* name;
    double matrix[3][3];
};

// Grey by the Rec. 601 luma weights; the three deficiencies at full severity
// by Machado, Oliveira and Fernandes (2009).
const Simulation SIMULATIONS[] = {
    {"grey", {{0.299, 0.587, 0.114}, {0.299, 0.587, 0.114}, {0.299, 0.587, 0.114}}},
    {"deuteranopia", {{0.367322, 0.860646, -0.227968}, {0.280085, 0.672501, 0.047413}, {-0.011820, 0.042940, 0.968881}}},
    {"protanopia", {{0.152286, 1.052583, -0.204868}, {0.114503, 0.786281, 0.099216}, {-0.003882, -0.048116, 1.051998}}},
    {"tritanopia", {{1.255528, -0.076749, -0.178779}, {-0.078411, 0.930809, 0.147602}, {0.004733, 0.691367, 0.303900}}},
};

typedef std::vector<std::array<double, 3>> Pixels;

// The cell picture of a kind over black, as R, G, B values.
Pixels readCell(int kind)
{
    const std::string path = std::string(VORLAK_IMAGES) + "/Picture" + std::to_string(kind) + ".png";
    SDL_Surface* loaded = IMG_Load(path.c_str());
    EXPECT_NE(loaded, nullptr) << path << ": " << IMG_GetError();
    if (!loaded) return {};
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    Pixels pixels;
    for (int y = 0; y < rgba->h; y++)
        for (int x = 0; x < rgba->w; x++) {
            const uint8_t* p = static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch + 4 * x;
            const double alpha = p[3] / 255.0;
            pixels.push_back({p[0] * alpha, p[1] * alpha, p[2] * alpha});
        }
    SDL_FreeSurface(rgba);
    return pixels;
}

Pixels simulate(const Pixels& pixels, const Simulation& simulation)
{
    Pixels seen;
    for (const auto& p : pixels) {
        std::array<double, 3> q;
        for (int i = 0; i < 3; i++) {
            const double* row = simulation.matrix[i];
            q[i] = std::fmin(255.0, std::fmax(0.0, row[0] * p[0] + row[1] * p[1] + row[2] * p[2]));
        }
        seen.push_back(q);
    }
    return seen;
}

double difference(const Pixels& a, const Pixels& b)
{
    double sum = 0;
    for (size_t i = 0; i < a.size(); i++)
        for (int c = 0; c < 3; c++) sum += std::fabs(a[i][c] - b[i][c]);
    return sum / (3.0 * double(a.size()));
}

TEST(CellPictures, EveryPairDiffersInGreyAndToColourBlindEyes)
{
    std::vector<Pixels> cells;
    for (int kind = 0; kind < KINDS; kind++) cells.push_back(readCell(kind));
    for (int kind = 1; kind < KINDS; kind++) ASSERT_EQ(cells[kind].size(), cells[0].size()) << "kind " << kind;
    ASSERT_FALSE(cells[0].empty());
    for (const Simulation& simulation : SIMULATIONS) {
        std::vector<Pixels> seen;
        for (const Pixels& cell : cells) seen.push_back(simulate(cell, simulation));
        for (int a = 0; a < KINDS; a++)
            for (int b = a + 1; b < KINDS; b++)
                EXPECT_GE(difference(seen[a], seen[b]), MIN_CELL_DIFFERENCE)
                    << "kinds " << a << " and " << b << " look alike in " << simulation.name;
    }
}

}  // namespace
