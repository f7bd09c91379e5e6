// The committed content: every scene, prefab and material reads without a
// message and writes back to the same bytes, the builder makes exactly the
// committed files, every texture, model and sound reads through the engine's
// own readers, and what the engine and the behaviours look up by name is
// there.

#include "factory/graphics/DdsReader.h"
#include "factory/graphics/Graphics.h"
#include "factory/graphics/components/MaterialComponent.h"
#include "factory/scenefbx/SceneFBX.h"
#include "platform/Process.h"
#include "platform/audio/OggDecoder.h"
#include "runtime/Factory.h"
#include "tests/FactoryReset.h"
#include "tests/OutputCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace
{

// The three paths below are built from this one when the program starts, and objects in one source
// file initialise in the order they are written, so this line must stay first.
const fs::path cSource = ORRELUNE_SOURCE_DIR;
const fs::path cResources = cSource / "Resources";
const fs::path cAssets = cSource / "assets";
const fs::path cTextures = cSource / "images" / "DDS";

// Reads in binary so that line endings arrive unchanged, which the byte-for-byte comparisons need.
// A file that cannot be opened gives an empty string, so a missing file shows up as a difference
// from one with content.
std::string FileText(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The regular files below folder, as paths relative to it, in name order.
std::vector<fs::path> FilesBelow(const fs::path& folder, const std::string& extension = "")
{
    // The paths are relative so that listings of two different folders can be compared with each
    // other. An empty extension takes every regular file; otherwise it is matched exactly, with
    // its dot and its case. A folder that does not exist makes the iterator throw.
    std::vector<fs::path> files;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder))
    {
        if (entry.is_regular_file() && (extension.empty() || entry.path().extension() == extension))
        {
            files.push_back(fs::relative(entry.path(), folder));
        }
    }
    // Directory iteration has no guaranteed order; without the sort, two equal folders could give
    // unequal lists.
    std::sort(files.begin(), files.end());
    return files;
}

// Names the first line that differs instead of printing whole files.
void ExpectSameText(const std::string& made, const std::string& committed, const fs::path& file)
{
    std::istringstream left(made);
    std::istringstream right(committed);
    std::string leftLine;
    std::string rightLine;
    for (int line = 1; left || right; ++line)
    {
        // Once a stream is at its end, getline leaves its string as it was. Without clearing, the
        // last line of the shorter text would be compared again.
        leftLine.clear();
        rightLine.clear();
        std::getline(left, leftLine);
        std::getline(right, rightLine);
        if (leftLine != rightLine)
        {
            ADD_FAILURE() << file << " line " << line << ": \"" << leftLine << "\", committed \"" << rightLine << "\"";
            return;
        }
    }
    // Catches what the line loop cannot tell apart: "a\n" and "a" split into the same lines but
    // differ by the final newline.
    EXPECT_EQ(made, committed) << file;
}

std::string Stem(const fs::path& path)
{
    return path.stem().string();
}

// A temporary folder, removed with it.
class TemporaryFolder
{
public:
    // mkdtemp replaces the six X characters in place, hence the writable string. When it fails,
    // path stays empty, and users of this class must check for that before they write below it.
    TemporaryFolder()
    {
        std::string pattern = (fs::temp_directory_path() / "orrelune_content_XXXXXX").string();
        if (mkdtemp(pattern.data()) != nullptr)
        {
            path = pattern;
        }
    }
    ~TemporaryFolder()
    {
        // With an error code remove_all reports failure instead of throwing, which a destructor
        // must not do. The result is ignored: a folder left behind fails no test.
        std::error_code error;
        fs::remove_all(path, error);
    }
    // Two objects holding the same path would each remove the folder, the first while the other
    // might still be using it.
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    fs::path path;
};

// The factory reads a copy of the committed resources and writes into it,
// never into the checkout.
class CommittedResources : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure here skips the test body, but TearDown still runs.
        ASSERT_FALSE(folder.path.empty());
        fs::copy(cResources, folder.path, fs::copy_options::recursive);
        // A sprite's pixel place follows the window's size: the builder saves
        // with no window, and a harness case run before this one left its own.
        graphics::GetInstance().width = 0;
        graphics::GetInstance().height = 0;
        // The factory is one instance shared by the whole test process, so it is reset before the
        // core components are registered and before the folder name is redirected to the copy.
        FactoryTestAccess::Reset();
        factory.RegisterCoreComponents();
        factory.RedirectResourceFolder("Resources", folder.path.string());
    }

    void TearDown() override
    {
        factory.RedirectResourceFolder("Resources", "");
        FactoryTestAccess::Reset();
        // The map holds plain pointers, so what is still in it after the reset is deleted here.
        // The clear that follows keeps the shared factory from holding dangling pointers into the
        // next test.
        for (MaterialMap::value_type& entry : factory.GetMaterialMap())
        {
            delete entry.second;
        }
        factory.GetMaterialMap().clear();
    }

    // What reading every prefab and material file said.
    std::string ReadPrefabsAndMaterials()
    {
        // Both captures must exist before the first load, or early messages would be missed. The
        // result puts standard output first and errors second, whatever order they were written
        // in; callers compare it with an empty string.
        const CoutCapture out;
        const CerrCapture errors;
        factory.LoadResourceFolder("Prefabs", "Resources");
        factory.LoadResourceFolder("Materials", "Resources");
        return out.Text() + errors.Text();
    }

    void ExpectSameAsCommitted(const fs::path& relative)
    {
        ExpectSameText(FileText(folder.path / relative), FileText(cResources / relative), relative);
    }

    // The fixture is destroyed after TearDown, so the temporary folder outlives the redirection
    // that points at it.
    TemporaryFolder     folder;
    Interface::Factory& factory = *Interface::Factory::GetInstance();
};

// Works as a round trip: the copied files are read into the factory, the copied prefab files are
// deleted, everything is saved again from memory, and the results are compared with the checkout.
TEST_F(CommittedResources, EveryPrefabAndMaterialReadsSilentlyAndSavesBackByteForByte)
{
    ASSERT_EQ(ReadPrefabsAndMaterials(), "");
    const std::vector<fs::path> prefabs = FilesBelow(cResources / "Prefabs");
    const std::vector<fs::path> materials = FilesBelow(cResources / "Materials");
    // An empty listing would let the loops below pass without checking a single file.
    ASSERT_FALSE(prefabs.empty());
    ASSERT_FALSE(materials.empty());
    // The maps are keyed by name, so a file that registers nothing, or two files that claim one
    // name, makes the counts differ.
    EXPECT_EQ(factory.GetPrefabMap().size(), prefabs.size());
    EXPECT_EQ(factory.GetMaterialMap().size(), materials.size());

    // Only the families' roots: saving one writes its child templates too.
    std::vector<std::string> roots;
    for (const fs::path& file : prefabs)
    {
        if (Stem(file).find("_child") == std::string::npos)
        {
            roots.push_back(Stem(file));
        }
    }
    // The old copies go first; otherwise a template that was never written would still be there
    // and match the committed file.
    for (const fs::path& file : prefabs)
    {
        fs::remove(folder.path / "Prefabs" / file);
    }
    // Keeps the messages of saving out of the test's output; they are not checked.
    const CoutCapture out;
    for (const std::string& name : roots)
    {
        EXPECT_NE(factory.SavePrefab(name, factory.GetPrefabMap()[name]), nullptr) << name;
    }
    for (const fs::path& file : materials)
    {
        EXPECT_NE(factory.SaveMaterial(Stem(file), factory.GetMaterialMap()[Stem(file)]), nullptr) << file;
    }
    // The whole listing is compared, so this fails both when saving a root leaves out a child
    // template and when it writes a file that is not committed.
    EXPECT_EQ(FilesBelow(folder.path / "Prefabs"), prefabs);
    for (const fs::path& file : prefabs)
    {
        ExpectSameAsCommitted(fs::path("Prefabs") / file);
    }
    for (const fs::path& file : materials)
    {
        ExpectSameAsCommitted(fs::path("Materials") / file);
    }
}

TEST_F(CommittedResources, EverySceneLoadsSilentlyAndSavesBackByteForByte)
{
    // Reading these first, and checking that it was silent, leaves the capture inside the loop
    // with what loading that one scene said.
    ASSERT_EQ(ReadPrefabsAndMaterials(), "");
    const std::vector<fs::path> scenes = FilesBelow(cResources / "Scenes", ".txt");
    ASSERT_FALSE(scenes.empty());
    // The scenes load one after another into the same factory with no reset between them, so
    // objects left over from one scene could show up as extra bytes in the next one saved.
    for (const fs::path& file : scenes)
    {
        SCOPED_TRACE(file.string());
        {
            // The inner block ends these captures before the scene is saved: messages from loading
            // fail the test, while those from saving are captured separately and not judged.
            const CoutCapture out;
            const CerrCapture errors;
            EXPECT_TRUE(factory.LoadScene(Stem(file)));
            EXPECT_EQ(out.Text() + errors.Text(), "");
        }
        EXPECT_FALSE(factory.GetGameObjectMap().empty());
        const CoutCapture out;
        EXPECT_TRUE(factory.SaveScene(Stem(file), false));
        ExpectSameAsCommitted(fs::path("Scenes") / file);
    }
}

// The builder, run into an empty folder, makes every committed scene, prefab
// and material, byte for byte, and nothing else: the committed files are
// what the builder's code makes today.
TEST(ContentBuilder, MakesExactlyTheCommittedFiles)
{
    TemporaryFolder folder;
    ASSERT_FALSE(folder.path.empty());
    // Starts at a value that is not success, so the check below cannot pass unless the process
    // really reported 0. The builder returns 1 when it counted a failure.
    int exitCode = -1;
    // The builder runs as a separate process, so it shares no factory or window state with the
    // tests in this one. The first argument is the folder it writes to, the second the model files
    // it numbers from.
    ASSERT_TRUE(platform::StartProcess(CONTENT_BUILDER, { folder.path.string(), cAssets.string() },
                                       true, &exitCode));
    ASSERT_EQ(exitCode, 0);
    for (const char* const kind : { "Scenes", "Prefabs", "Materials" })
    {
        const std::vector<fs::path> made = FilesBelow(folder.path / kind);
        // Comparing the lists finds files missing on either side; the loop then compares contents.
        // A file made but not committed is read as empty on the committed side and is reported
        // there as well.
        EXPECT_EQ(made, FilesBelow(cResources / kind)) << kind;
        for (const fs::path& file : made)
        {
            ExpectSameText(FileText(folder.path / kind / file), FileText(cResources / kind / file), file);
        }
    }
}

bool PowerOfTwo(const uint32_t side)
{
    // A power of two has a single bit set, and subtracting one flips it and every bit below: 64 &
    // 63 is 0, but 96 & 95 is 64. Zero needs its own test because 0 & (0 - 1) is also 0.
    return side != 0 && (side & (side - 1)) == 0;
}

TEST(CommittedTextures, EveryFileReadsAsDxt1OrDxt5WithPowerOfTwoSidesAndItsWholeMipChain)
{
    const std::vector<fs::path> files = FilesBelow(cTextures, ".dds");
    ASSERT_FALSE(files.empty());
    std::vector<std::string> names;
    for (const fs::path& file : files)
    {
        SCOPED_TRACE(file.string());
        std::vector<uint8_t> bytes;
        std::string reason;
        ASSERT_TRUE(ReadWholeFile((cTextures / file).c_str(), bytes, reason)) << reason;
        DdsImage image;
        // Fatal rather than expected, because the lines below go through image.format, which needs
        // a successful read.
        ASSERT_TRUE(ReadDds(bytes.data(), bytes.size(), 4096, image, reason)) << reason;
        const std::string format = image.format->name;
        EXPECT_TRUE(format == "DXT1" || format == "DXT5") << format;
        EXPECT_TRUE(PowerOfTwo(image.width) && PowerOfTwo(image.height)) << image.width << "x" << image.height;
        const uint32_t longest = std::max(image.width, image.height);
        // A whole chain halves the longer side down to 1. For 256 by 64 that is eight halvings, so
        // nine levels counting the first.
        uint32_t levels = 1;
        for (uint32_t side = longest; side > 1; side /= 2)
        {
            ++levels;
        }
        EXPECT_EQ(image.levels.size(), levels);
        names.push_back(file.filename().string());
    }
    // The texture table finds textures by file name wherever they lie.
    std::sort(names.begin(), names.end());
    // Equal names are neighbours after sorting, so finding no equal pair means each name occurs
    // once. Animation frames lie below the same folder and count too, so a frame may not share its
    // name with another texture.
    EXPECT_EQ(std::adjacent_find(names.begin(), names.end()), names.end());
}

// The mean colour, 0 to 255 a channel, of pixel rows of a DXT1 face's first
// level: its first or last row, or all of them.
enum class Rows
{
    First,
    Last,
    All
};

// Decodes the blocks by hand and averages the chosen pixels. When the file cannot be read or is
// not DXT1, it records a failure and returns black, so the caller carries on and may report colour
// differences too.
std::vector<double> MeanColour(const std::string& face, const Rows rows)
{
    std::vector<double> mean(3, 0.0);
    std::vector<uint8_t> bytes;
    std::string reason;
    DdsImage image;
    if (!ReadWholeFile((cTextures / (face + ".dds")).c_str(), bytes, reason) ||
        !ReadDds(bytes.data(), bytes.size(), 4096, image, reason) || std::string(image.format->name) != "DXT1")
    {
        ADD_FAILURE() << face << ": " << reason;
        return mean;
    }
    const DdsLevel& level = image.levels.front();
    // Blocks cover 4 by 4 pixels, so the count rounds up: 256 pixels take 64 blocks and 2 pixels
    // still take one.
    const uint32_t across = (level.width + 3) / 4;
    const uint32_t down = (level.height + 3) / 4;
    int pixels = 0;
    for (uint32_t blockRow = 0; blockRow < down; ++blockRow)
    {
        for (uint32_t block = 0; block < across; ++block)
        {
            // A DXT1 block is 8 bytes: two packed end colours of two bytes each, then one byte of
            // indices for each of its four rows.
            const uint8_t* const at = bytes.data() + level.offset + (blockRow * across + block) * 8;
            // The end colours are stored low byte first, with 5 bits of red, 6 of green and 5 of
            // blue. Bytes 0x00 0xF8 give 0xF800, whose red is 31 and scales to 255.
            const int ends[2] = { at[0] | at[1] << 8, at[2] | at[3] << 8 };
            double palette[4][3];
            for (int end = 0; end < 2; ++end)
            {
                palette[end][0] = (ends[end] >> 11 & 31) * 255.0 / 31.0;
                palette[end][1] = (ends[end] >> 5 & 63) * 255.0 / 63.0;
                palette[end][2] = (ends[end] & 31) * 255.0 / 31.0;
            }
            for (int c = 0; c < 3; ++c)
            {
                // The order of the packed values, not their brightness, selects the mode. For a
                // channel with ends 255 and 0, a larger first value gives 170 and 85 in between;
                // otherwise the third entry is the midpoint 127.5 and the fourth is black.
                const bool four = ends[0] > ends[1];
                palette[2][c] = four ? (2.0 * palette[0][c] + palette[1][c]) / 3.0 : (palette[0][c] + palette[1][c]) / 2.0;
                palette[3][c] = four ? (palette[0][c] + 2.0 * palette[1][c]) / 3.0 : 0.0;
            }
            for (uint32_t y = 0; y < 4; ++y)
            {
                const uint32_t row = blockRow * 4 + y;
                // Skips by pixel row, not by block row: in a face 256 high, the last row is 255,
                // which is y = 3 in block row 63.
                if ((rows == Rows::First && row != 0) || (rows == Rows::Last && row != level.height - 1))
                {
                    continue;
                }
                for (uint32_t x = 0; x < 4; ++x)
                {
                    // Two bits a pixel, the leftmost pixel in the lowest bits: the byte 0xE4 gives
                    // indices 0, 1, 2, 3 from left to right.
                    const int index = at[4 + y] >> (2 * x) & 3;
                    for (int c = 0; c < 3; ++c)
                    {
                        mean[c] += palette[index][c];
                    }
                    ++pixels;
                }
            }
        }
    }
    for (double& channel : mean)
    {
        // The lower bound of 1 avoids dividing by zero when no pixel was counted.
        channel /= std::max(pixels, 1);
    }
    return mean;
}

// The sky's solid top and bottom faces take the colours of the side edges
// they meet, so neither shows as a wall of another colour.
TEST(CommittedTextures, TheSkysTopAndBottomMatchTheEdgesOfItsSides)
{
    // The compression's rounding, and no more.
    const double cSlack = 8.0;
    struct Seam
    {
        const char* face;
        Rows        sideRows;
    };
    // Rows are stored from the top down, so the bottom face meets the last row of each side and
    // the top face the first.
    for (const Seam& seam : { Seam{ "y_neg", Rows::Last }, Seam{ "y_pos", Rows::First } })
    {
        SCOPED_TRACE(seam.face);
        // The cap is one solid colour, so its overall mean stands for the edge it shares with each
        // of the four sides.
        const std::vector<double> cap = MeanColour(seam.face, Rows::All);
        for (const char* const side : { "x_pos", "x_neg", "z_pos", "z_neg" })
        {
            SCOPED_TRACE(side);
            const std::vector<double> edge = MeanColour(side, seam.sideRows);
            for (int c = 0; c < 3; ++c)
            {
                EXPECT_NEAR(cap[c], edge[c], cSlack) << "channel " << c;
            }
        }
    }
}

TEST(CommittedModels, EveryModelFileReadsWithItsMeshes)
{
    std::vector<fs::path> files;
    for (const char* const folder : { "primitives", "Scenes" })
    {
        for (const fs::path& file : FilesBelow(cAssets / folder, ".Brimwick"))
        {
            // FilesBelow returns relative paths; the folder is put back because files from both
            // folders share this list and are opened from it.
            files.push_back(cAssets / folder / file);
        }
    }
    ASSERT_FALSE(files.empty());
    for (const fs::path& file : files)
    {
        SCOPED_TRACE(file.string());
        SceneFBX model;
        model.path = file.string();
        const CerrCapture errors;
        model.ReadScene();
        EXPECT_EQ(model.loadState.Load(), LoadState::Parsed) << errors.Text();
        // Fatal, because the checks below read entries[0].
        ASSERT_EQ(model.entries.size(), 1u);
        EXPECT_GT(model.entries[0].numIndices, 0u);
        // The indices form triangles, three to each, so a remainder would mean an incomplete one.
        EXPECT_EQ(model.entries[0].numIndices % 3, 0u);
        EXPECT_FALSE(model.positions.empty());
        // There is a single index list, so one index picks a position, a normal and a texture
        // coordinate together, and the three arrays must be equally long.
        EXPECT_EQ(model.normals.size(), model.positions.size());
        EXPECT_EQ(model.texCoords.size(), model.positions.size());
        const unsigned largest = *std::max_element(model.indices.begin(), model.indices.end());
        // Strictly less, because indices count from zero: with 24 positions the largest valid
        // index is 23.
        EXPECT_LT(largest, model.positions.size());
    }
}

bool NearIdentity(const MathLib::ZMatrix4& matrix)
{
    for (unsigned row = 0; row < 4; ++row)
    {
        for (unsigned column = 0; column < 4; ++column)
        {
            // Compares element by element, with 1 expected on the diagonal and 0 elsewhere. The
            // small tolerance absorbs the rounding of multiplied matrices.
            if (std::abs(matrix[row][column] - (row == column ? 1.0f : 0.0f)) > 1e-4f)
            {
                return false;
            }
        }
    }
    return true;
}

// The skinned chain rests in its bind pose on frame 0 and bends by its
// swing a quarter of the way through frames 0 to 89; its root bone stays.
TEST(CommittedModels, TheJointChainBendsOnItsThreeBones)
{
    SceneFBX chain;
    chain.path = (cAssets / "Scenes" / "JointChain.Brimwick").string();
    chain.ReadScene();
    ASSERT_EQ(chain.loadState.Load(), LoadState::Parsed);
    EXPECT_EQ(chain.numBones, 3u);
    ASSERT_EQ(chain.animations.size(), 1u);
    EXPECT_EQ(chain.animations[0].duration, 89.0);
    std::vector<MathLib::ZMatrix4> pose;
    chain.EvaluatePose(0.0f, pose);
    ASSERT_EQ(pose.size(), 3u);
    for (const MathLib::ZMatrix4& bone : pose)
    {
        EXPECT_TRUE(NearIdentity(bone));
    }
    // The time is given in frames, so a quarter of the 90 frames from 0 to 89 is 22.5, between two
    // whole frames.
    chain.EvaluatePose(22.5f, pose);
    ASSERT_EQ(pose.size(), 3u);
    EXPECT_FALSE(NearIdentity(pose[1]));
    EXPECT_FALSE(NearIdentity(pose[2]));
}

TEST(CommittedSounds, EveryFileDecodesAsAShortAudibleMonoSound)
{
    const std::vector<fs::path> files = FilesBelow(cAssets, ".ogg");
    ASSERT_FALSE(files.empty());
    for (const fs::path& file : files)
    {
        SCOPED_TRACE(file.string());
        audio::DecodedAudio decoded;
        // The search covers the whole assets folder, so a sound placed outside Sounds has to meet
        // these limits too.
        EXPECT_EQ(audio::DecodeOggFile((cAssets / file).string(), &decoded), audio::Result::Ok);
        EXPECT_EQ(decoded.channels, 1);
        EXPECT_GT(decoded.samples.size(), 0u);
        // Short sounds keep the content small: nothing longer than ten seconds.
        EXPECT_LE(decoded.samples.size(), static_cast<size_t>(decoded.rate) * 10);
        // Loud enough to hear: a peak of at least a tenth of full scale.
        int peak = 0;
        for (const int16_t sample : decoded.samples)
        {
            // Widened to int first, because the lowest 16-bit sample, -32768, has no positive
            // counterpart in 16 bits.
            peak = std::max(peak, std::abs(static_cast<int>(sample)));
        }
        // Full scale is 32768, and a tenth of it, 3276.8, rounds up to 3277.
        EXPECT_GE(peak, 3277);
    }
}

bool HasFile(const fs::path& path)
{
    return fs::is_regular_file(path);
}

size_t FramesOf(const std::string& animation)
{
    const fs::path folder = cTextures / "Animations" / (animation + ".anim");
    // Listing a missing folder would throw, so a name without an animation folder counts as zero
    // frames. That lets callers ask about a name that may be a plain texture.
    return fs::is_directory(folder) ? FilesBelow(folder, ".dds").size() : 0;
}

bool HasTexture(const std::string& name)
{
    for (const fs::path& file : FilesBelow(cTextures, ".dds"))
    {
        // Matches the file name alone, with exact case, in whichever folder it lies.
        if (file.filename() == name + ".dds")
        {
            return true;
        }
    }
    return false;
}

// What the engine and the landed behaviours look up by name, so a renamed
// or dropped file shows here instead of as a missing-content message in play.
TEST(CommittedContent, HoldsWhatTheEngineAndTheBehavioursLookUp)
{
    for (const char* const prefab : { "White", "SplashScreen", "PauseMenu2", "PathPt", "LaserProj", "AI_Missile",
                                      "BoomObj", "AI_Explosion", "AI_Fighter", "MainMenu_Panel", "AllMainMenuButtons",
                                      "ShieldShatter1", "TargetReticle", "MinionPortal" })
    {
        EXPECT_TRUE(HasFile(cResources / "Prefabs" / (std::string(prefab) + ".PREFAB"))) << prefab;
    }
    EXPECT_TRUE(HasFile(cResources / "Scenes" / "ZQ_MainMenu.txt"));
    EXPECT_TRUE(HasFile(cResources / "Scenes" / "Level1S1.txt"));
    for (const char* const sound : { "rotate", "Loading", "BossBGM", "Checkpoint", "AI_LaserFire", "AI_MissileFire",
                                     "AI_LaserHit_1", "ShieldShatter", "Flight_Start", "Flight_Loop", "Flight_End",
                                     "BOOST_LOOP", "BOOST_END", "BGM_Level1", "BGM_NEW_ENEMY_WAKE_UP",
                                     "BGM_INTENSE_2", "BGM_OMNIOUS_3",
                                     "AI_MissileExplosion", "AI_MissileWarning_1", "AI_MovementLoop_Long",
                                     "AI_MovementLoop_Short", "BGM_Menu", "Btn_hover", "Btn_start_pressed",
                                     "launch_countdown", "launch_blast_off" })
    {
        EXPECT_TRUE(HasFile(cAssets / "Sounds" / (std::string(sound) + ".ogg"))) << sound;
    }
    for (const char* const texture : { "default_normal", "x_pos", "x_neg", "y_pos", "y_neg", "z_pos", "z_neg",
                                       "StartBtn_In", "startBtn_selected", "settingsBtn_in", "settings_selected",
                                       "creditsBtn_in", "creditsBtn_selected", "quitBtn_in", "quitBtn_selected",
                                       "orrelune_sus", "ChargeBulletUp", "arrow", "target", "waypoint", "White",
                                       "HpBar", "WeaponMarker", "KineticIcon", "LaserIcon", "MissileIcon", "WarpUI",
                                       "GlitchPlayerHP", "ChargeDia", "HpBarBack", "Heart", "crosshair", "particle" })
    {
        // A name may be met by a single texture or by an animation folder with at least one frame.
        EXPECT_TRUE(HasTexture(texture) || FramesOf(texture) > 0) << texture;
    }
    // The splash plays frames 0 to 80, the loading screen 0 to 74, the hull
    // bar 0 (full) to 99 (empty).
    EXPECT_GE(FramesOf("SplashScreen"), 81u);
    // Frames count from 0, so playing up to frame 74 takes 75 files.
    EXPECT_GE(FramesOf("Loading"), 75u);
    EXPECT_EQ(FramesOf("HpBar"), 100u);
    EXPECT_TRUE(HasFile(cAssets / "Fonts" / "Vanlose_SimpleType.ttf"));
    EXPECT_TRUE(HasFile(cAssets / "Fonts" / "Vanlose_SimpleType.otf"));
    // The skybox draws with model 0, the first file of the primitives folder.
    EXPECT_EQ(FilesBelow(cAssets / "primitives", ".Brimwick").front(), fs::path("Cube.Brimwick"));
}

TEST(CommittedContent, StaysUnderTwentyMegabytes)
{
    uintmax_t bytes = 0;
    // Counts files of every kind, and the whole images folder rather than just the textures read
    // above, so source pictures kept there use up the limit as well.
    for (const fs::path& folder : { cResources, cAssets, cSource / "images" })
    {
        for (const fs::path& file : FilesBelow(folder))
        {
            bytes += fs::file_size(folder / file);
        }
    }
    EXPECT_LT(bytes, 20u * 1024u * 1024u);
}

} // namespace
