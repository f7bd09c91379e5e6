#pragma once

#include "factory/scenefbx/SceneFBX.h"
#include "math/Matrix4.h"
#include "runtime/tests/FactoryFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

// A fresh temporary folder for the model files a test writes.
class ModelFolder
{
public:
                ModelFolder();
                ~ModelFolder();

                ModelFolder(const ModelFolder&) = delete;
    ModelFolder& operator=(const ModelFolder&) = delete;

    // The path of name in the folder, written with text.
    std::string Write(const std::string& name, const std::string& text) const;
    std::string Path(const std::string& name) const;

    std::filesystem::path root;
};

// The bytes of the file at path; empty when there is none.
std::string FileText(const std::string& path);

// Reads the model file at path into model; returns what the read printed.
std::string ReadModelFile(SceneFBX& model, const std::string& path);

// A matrix as the model file writes it: row after row.
std::string MatrixJson(const MathLib::ZMatrix4& m);
std::string TranslationJson(float x, float y, float z);
std::string IdentityJson();
// One animation key: its time and its value as the file writes it.
std::string KeyJson(float time, const std::string& value);

// Replaces the one occurrence of from in text; a missing or repeated one
// fails the test that asked.
std::string ReplaceOnce(const std::string& text, const std::string& from, const std::string& to);

// Element by element within tolerance.
::testing::AssertionResult MatricesNear(const MathLib::ZMatrix4& actual, const MathLib::ZMatrix4& expected,
                                        float tolerance = 1e-5f);

// Two triangles, one mesh each: the root places mesh 0 moved by (0, 1, 0),
// its child "Child" mesh 1 moved by (2, 0, 0); a second child "Empty" places
// nothing. Unit normals along z, tangents along x.
std::string StaticPairJson();

// A skinned chain: bone "Root" turns from 0 to 90 degrees about z over ticks 0
// to 10; the plain node "Joint" at (1, 0, 0) below it; bone "Tip" below that
// at (0, 1, 0), scaled by 2, with offset (0, -1, 0). The global inverse moves
// by (0, 0, 5). Vertex 0 at the origin follows Root, vertex 1 at (0, 2, 0)
// follows Tip. A second animation, never played, holds Root at 180 degrees.
std::string SkinnedChainJson();

// The chain's bones posed with Root turned by theta about z (the x axis
// towards y), worked out by hand: Root's turn, and Tip's offset, then scale 2
// at (0, 1, 0), then Joint's (1, 0, 0), then Root's turn; both end with the
// global inverse's move to z = 5.
MathLib::ZMatrix4 RootAt(float theta);
MathLib::ZMatrix4 TipAt(float theta);
