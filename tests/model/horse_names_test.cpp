// Whether a name from a results sheet (or a list of prices) is a stored runner's name.
#include "model/horse_names.h"

#include <gtest/gtest.h>

#include <string>

using namespace gallopex;

namespace {

TEST(HorseNames, TheKeyKeepsWhatTellsHorsesApart) {
    struct Case {
        std::string name;
        std::string key;
    };
    for (const Case& c : {
             Case{"Sea The Stars", "seathestars"},
             Case{"SEA THE STARS (IRE)", "seathestars"},
             Case{"Sea-the-Stars (ire) ", "seathestars"},
             Case{"Frankel(GB)", "frankel"},
             Case{"Cigar (USA)", "cigar"},
             Case{"O'Malley's Pride", "omalleyspride"},
             Case{"Monsieur Dubois, Jr.", "monsieurduboisjr"},
             Case{"Catch-22", "catch22"},
             Case{"Caf\xC9 Royal", "caferoyal"}, // accents as lists without them write
             Case{"\xC6ther Stra\xDF"
                  "e",
                  "aetherstrasse"},
             Case{"Zo\xEB's Fancy (IRE)", "zoesfancy"},
             Case{" Zoe's  Fancy.", "zoesfancy"},
             Case{"zoes-fancy(GB)", "zoesfancy"},
             Case{"7 Days", "7days"},
             Case{"Horse (IRE2)", "horseire2"}, // brackets that are no country code
             Case{"Horse (GB) Two", "horsegbtwo"},
             Case{"?!", ""},
             Case{"Gold (Star)", "goldstar"}, // not a country: four letters
             Case{"Number (1)", "number1"},   // nor a figure
             Case{"(IRE)", "ire"},            // nothing before it: it is the name
             Case{"<No Name>", "noname"},
             Case{"", ""},
             Case{"--", ""},
         }) {
        EXPECT_EQ(horse_name_key(c.name), c.key) << c.name;
    }
    EXPECT_EQ(course_name_key("Dundalk (IRE)"), course_name_key("DUNDALK"));
    EXPECT_EQ(course_name_key("Newton-Abbot"), "newtonabbot");
}

TEST(HorseNames, AWrittenNameNamesTheRunner) {
    struct Case {
        std::string written;
        std::string stored;
        bool same;
    };
    for (const Case& c : {
             Case{"sea the stars", "Sea The Stars (IRE)", true},
             Case{"Sea The Stars", "Sea The Star", false},
             Case{"Sea The Moon", "Sea The Stars", false},
             // A longer name is stored cut to the wizard's box of 20 characters.
             Case{"Sir Gallahad The Second (GB)", "Sir Gallahad The Sec", true},
             Case{"Sir Gallahad The Second (GB)", "Sir Gallahad The S", false},
             Case{"Sir Gallahad The Sec", "Sir Gallahad The Second", false},
             // An unnamed runner is no one's.
             Case{"<No Name>", "<No Name>", false},
             Case{"", "", false},
             Case{"-", "", false},
         }) {
        EXPECT_EQ(names_the_runner(c.written, c.stored), c.same) << c.written << " / " << c.stored;
    }
}

} // namespace
