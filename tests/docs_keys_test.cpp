// The keys.conf samples of README.md and docs/keys.md, read as the game reads
// the file: every line of each sample is taken, none is complained about.
#include <gtest/gtest.h>

#include <cstdio>  // Required for: sscanf()
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/key_settings.h"
#include "game/player.h"
#include "ground/state/key_codes.h"
#include "ground/state/key_names.h"

namespace {

// The first indented block after the first line that names keys.conf: its
// lines without their four spaces of indentation.
std::string keysSample(const std::string& markdownPath)
{
    std::ifstream in(markdownPath);
    EXPECT_TRUE(in.good()) << markdownPath;
    std::string line, sample;
    bool named = false, inside = false;
    while (std::getline(in, line)) {
        if (!named) {
            named = line.find("keys.conf") != std::string::npos;
            continue;
        }
        if (line.compare(0, 4, "    ") == 0) {
            inside = true;
            sample += line.substr(4) + "\n";
        } else if (inside) {
            break;
        }
    }
    return sample;
}

struct ActionRole { const char* action; int role; };
const ActionRole ACTION_ROLES[] = {{"turn", ROLE_ROTATE}, {"hard_drop", ROLE_DROP}, {"left", ROLE_LEFT},
                                   {"right", ROLE_RIGHT}, {"soft_drop", ROLE_SOFT_DROP}};

TEST(DocsKeys, EverySampleLineIsTaken)
{
    for (const char* page : {"README.md", "docs/keys.md"}) {
        const std::string path = std::string(VORLAK_SOURCE_DIR) + "/" + page;
        const std::string sample = keysSample(path);
        ASSERT_NE(sample.find("player1."), std::string::npos) << page << " shows no keys.conf sample";
        KeySettings settings;
        readKeySettings(page, sample, settings);
        for (const std::string& problem : settings.problems) ADD_FAILURE() << page << ": " << problem;
        EXPECT_EQ(settings.lettersByPosition, sample.find("keys_by_position = yes") != std::string::npos) << page;
        // Each "playerN.ACTION = KEY" line: the player's key for that action.
        std::istringstream lines(sample);
        std::string line;
        int taken = 0;
        while (std::getline(lines, line)) {
            int player = 0;
            char action[32] = {0}, key[32] = {0};
            if (std::sscanf(line.c_str(), "player%d.%31[a-z_] = %31s", &player, action, key) != 3) continue;
            ASSERT_TRUE(player >= 1 && player <= PLAYER_COUNT_MAX) << page << ": " << line;
            int role = -1;
            for (const ActionRole& entry : ACTION_ROLES)
                if (std::string(action) == entry.action) role = entry.role;
            ASSERT_GE(role, 0) << page << ": " << line;
            EXPECT_NE(keyCodeOfName(key), KEY_NONE) << page << ": " << line;
            EXPECT_EQ(settings.keySets[player - 1][role], keyCodeOfName(key)) << page << ": " << line;
            taken++;
        }
        EXPECT_GE(taken, 3) << page;
    }
}

}  // namespace
