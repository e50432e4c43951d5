/*
 * Checks that folder_of and file_name_of split a path at its last slash and that path_in joins a
 * folder and a name with one slash between them.
 */
#include "storage/file_path.h"

#include <gtest/gtest.h>

#include <string>

using namespace gallopex;

namespace {

TEST(FilePath, AFolderAndAName) {
    struct Case {
        std::string path, folder, name;
    };
    for (const Case& c : {
             Case{"/home/ann/Evening.gxd", "/home/ann", "Evening.gxd"},
             Case{"/Evening.gxd", "/", "Evening.gxd"},
             Case{"Evening.gxd", ".", "Evening.gxd"},
             Case{"cards/York.csv", "cards", "York.csv"},
             Case{"/home/ann/", "/home/ann", ""},
             Case{"/", "/", ""},
             Case{"", ".", ""},
             // Bytes that are not UTF-8 are a name like any other.
             Case{"/tmp/Caf\xE9/\xFF\xFE.gxd", "/tmp/Caf\xE9", "\xFF\xFE.gxd"},
         }) {
        // A trailing slash gives an empty name and a folder without that slash, and a path with no
        // slash, even an empty one, has folder ".".
        EXPECT_EQ(folder_of(c.path), c.folder) << c.path;
        EXPECT_EQ(file_name_of(c.path), c.name) << c.path;
    }
}

TEST(FilePath, ANameInAFolderHasOneSlashBetween) {
    struct Case {
        std::string folder, name, path;
    };
    for (const Case& c : {
             Case{"/home/ann", "glpx.ini", "/home/ann/glpx.ini"},
             Case{"/home/ann/", "glpx.ini", "/home/ann/glpx.ini"},
             Case{"/", "glpx.ini", "/glpx.ini"},
             Case{".", "glpx.ini", "./glpx.ini"},
             Case{"", "glpx.ini", "glpx.ini"},
             Case{"/usr", "share/gallopex", "/usr/share/gallopex"},
         }) {
        // An existing trailing slash is not doubled, an empty folder gives the bare name, and a
        // name may itself contain slashes.
        EXPECT_EQ(path_in(c.folder, c.name), c.path) << c.folder << " " << c.name;
    }
    // What path_in puts together, folder_of and file_name_of take apart again.
    EXPECT_EQ(folder_of(path_in("/home/ann", "Evening.gxd")), "/home/ann");
    // The round trip holds for a plain folder and a name without slashes.
    EXPECT_EQ(file_name_of(path_in("/home/ann", "Evening.gxd")), "Evening.gxd");
}

} // namespace
