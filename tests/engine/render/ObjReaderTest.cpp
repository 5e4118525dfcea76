// The one OBJ reader, used by drawing and by mesh colliders: what it refuses, and that both see one shape.
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/Assets.h"
#include "engine/physics/TriangleMesh.h"
#include "engine/render/MeshData.h"

namespace {

using testing::HasSubstr;

struct BadObj {
  const char* what;
  const char* text;
  // A part that the error text must contain; the rest of the message is left open.
  const char* message;
};

TEST(ObjReaderTest, BadFilesAreRefusedNamingTheLine) {
  const std::string tri = "v 0 0 0\nv 1 0 0\nv 0 1 0\n";
  const BadObj cases[] = {
      {"empty", "", "has no faces"},
      {"only vertices", "v 0 0 0\nv 1 0 0\n", "has no faces"},
      {"not a number", "v 0 0 zero\n", "line 1: a vertex needs 3 finite numbers, found \"zero\""},
      {"nan", "v nan nan nan\n", "line 1: a vertex needs 3 finite numbers"},
      {"infinity", "v 0 inf 0\n", "line 1: a vertex needs 3 finite numbers"},
      {"past float range", "v 0 1e39 0\n", "line 1: a vertex needs 3 finite numbers"},
      {"nan normal", "vn 0 nan 1\n", "line 1: a normal needs 3 finite numbers"},
      {"nan texture coordinate", "vt nan 0\n", "line 1: a texture coordinate needs 2 finite numbers"},
      {"huge index", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 99999999\n", "line 4: vertex 99999999 is not defined"},
      {"lowest index", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 -2147483648\n", "line 4: vertex -2147483648 is not defined"},
      {"index past long", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 99999999999999999999999\n", "is not a vertex number"},
      {"index zero", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 0 1 2\n", "line 4: a face corner \"0\" is not a vertex number"},
      {"missing normal", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1//1 2//1 3//1\n", "line 4: normal 1 is not defined"},
      {"two corners", "v 0 0 0\nv 1 0 0\nf 1 2\n", "line 3: a face needs at least three corners"},
      {"too many parts", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1/1/1/1 2 3\n", "has too many parts"},
  };
  for (const BadObj& c : cases) {
    SCOPED_TRACE(c.what);
    // Each text goes through both entry points, so drawing and colliders must refuse the same
    // files with the same words.
    for (int reader = 0; reader < 2; ++reader) {
      try {
        if (reader == 0) engine::parseObjMeshData(c.text, "meshes/bad.obj");
        else engine::parseObj(c.text, "meshes/bad.obj");
        // Reached only when the reader did not throw.
        ADD_FAILURE() << "accepted";
      } catch (const engine::AssetError& e) {
        EXPECT_THAT(e.what(), HasSubstr("mesh \"meshes/bad.obj\""));
        EXPECT_THAT(e.what(), HasSubstr(c.message));
      }
    }
  }
}

TEST(ObjReaderTest, DrawingAndCollidersGetTheSameMirroredTriangles) {
  // A right-handed quad with a negative (from the end) corner, texture and normal parts, and a comment.
  const char* text =
      "# quad\nv 0 0 0\nv 2 0 0\nv 2 1 0\nv 0 1 0\nvt 0 0\nvn 0 0 1\n"
      "usemtl a\nf 1/1/1 2/1/1 3/1/1 -1/1/1\n";
  // Corner -1 means the last vertex defined so far, here the fourth at (0, 1, 0). The
  // four-cornered face is split into two triangles, which gives the six indices expected below.
  const engine::MeshData drawn = engine::parseObjMeshData(text, "q.obj");
  const auto collider = engine::parseObj(text, "q.obj");
  // The sizes are asserted because the loop below uses one index count for both meshes.
  ASSERT_EQ(drawn.indices.size(), 6u);
  ASSERT_EQ(collider->indices.size(), drawn.indices.size());
  for (std::size_t i = 0; i < drawn.indices.size(); ++i) {
    // Positions are compared through the indices, so the two meshes may number their vertices
    // differently as long as the triangles agree corner by corner.
    const glm::vec3 a = drawn.vertices[drawn.indices[i]].position;
    const glm::vec3 b = collider->vertices[static_cast<std::size_t>(collider->indices[i])];
    EXPECT_EQ(a, b) << i;
  }
  // The third index leads to the source corner (2, 1, 0), whose x changes sign while y and z stay.
  EXPECT_EQ(drawn.vertices[drawn.indices[2]].position, glm::vec3(-2, 1, 0)) << "x is mirrored into the world's handedness";
}

}  // namespace
