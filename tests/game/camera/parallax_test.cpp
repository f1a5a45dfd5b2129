#include <gtest/gtest.h>

#include <vector>

#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "game/camera/parallax_background.h"
#include "game/camera/parallax_camera.h"
#include "game/camera/parallax_layer.h"
#include "game/camera/parallax_object.h"

namespace updraft {
namespace {
namespace FILE_LOCAL {

// A main camera with the watcher (no rig: the test moves the camera itself)
// and a background with layers of the given factors.
struct ParallaxScene {
  // Builds the scene without running a frame, so nothing has started yet and a test can still add
  // objects or listeners first. `startY` has to be set here because the watcher takes its first
  // stored height from the camera when it starts.
  explicit ParallaxScene(std::vector<float> factors, float startY = 0) {
    GameObject& cam = world.CreateGameObject("Main Camera");
    cam.SetTag("MainCamera");
    cam.transform().SetPosition({0, startY, -10});
    cam.AddComponent<Camera>();
    watcher = &cam.AddComponent<ParallaxCamera>();
    camera = &cam;
    GameObject& root = world.CreateGameObject("Parallax Background");
    root.transform().SetPosition({0, 3, 0});
    background = &root.AddComponent<ParallaxBackground>();
    for (float factor : factors) {
      GameObject& layer = world.CreateGameObject("Layer", &root);
      // The x and z offsets differ from zero so that a test can tell whether a move leaves them
      // alone.
      layer.transform().SetLocalPosition({1, 0, 2});
      layer.AddComponent<ParallaxLayer>().parallaxFactor = factor;
      layers.push_back(&layer);
    }
  }
  /// Moves the camera to height `y` and runs one frame (one physics step).
  void CameraTo(float y) {
    camera->transform().SetPosition({0, y, -10});
    world.RunFrames(1);
  }
  // Reads the offset inside the background object, so the background's own height of 3 doesn't
  // enter the expected values.
  float LayerY(int i) const { return layers[static_cast<std::size_t>(i)]->transform().localPosition().y; }

  World world;
  GameObject* camera = nullptr;
  ParallaxCamera* watcher = nullptr;
  ParallaxBackground* background = nullptr;
  // In the order of the factors given to the constructor. The world owns the objects, so these
  // pointers are good only while they live there.
  std::vector<GameObject*> layers;
};

// The rounded height decides whether a move is announced, but the announced amount uses the exact
// height. Small moves can thus be held back, and the stored height can run ahead of the camera.
TEST(ParallaxCamera, AnnouncesRoundedMovesFromTheStoredHeight) {
  ParallaxScene s({0.5f});
  std::vector<float> heard;
  GameObject& ear = s.world.CreateGameObject("Ear");
  // Lets the watcher and the background start before the ear is added, so the background comes
  // first among the listeners.
  s.world.RunFrames(1);
  s.watcher->onCameraTranslate.Add(ear, [&](float d) { heard.push_back(d); });
  s.CameraTo(0);
  s.CameraTo(0);
  EXPECT_TRUE(heard.empty()) << "a camera at rest announces nothing";
  s.CameraTo(0.26f);
  ASSERT_EQ(heard.size(), 1u);
  // Stored 0 minus exact 0.26, although 0.26 rounds to 0.3 and that is what gets stored.
  EXPECT_FLOAT_EQ(heard[0], -0.26f);
  EXPECT_FLOAT_EQ(s.watcher->oldPosition, 0.3f);
  s.CameraTo(0.32f);
  EXPECT_EQ(heard.size(), 1u) << "0.32 rounds to the stored 0.3";
  s.CameraTo(0.36f);
  ASSERT_EQ(heard.size(), 2u);
  // Stored 0.3 minus exact 0.36. The two announcements sum to -0.32, and factor 0.5 turns that
  // into the layer's 0.16.
  EXPECT_FLOAT_EQ(heard[1], -0.06f);
  EXPECT_FLOAT_EQ(s.watcher->oldPosition, 0.4f);
  // The layer rose 0.16 in its parent while the camera rose 0.36.
  EXPECT_FLOAT_EQ(s.LayerY(0), 0.16f);
  EXPECT_EQ(s.layers[0]->transform().localPosition().x, 1.0f);
  EXPECT_EQ(s.layers[0]->transform().localPosition().z, 2.0f);
}

// The start stores the height unrounded. The first physics step then sees 2.3 against 2.34,
// announces 2.34 - 2.34 = 0 and stores 2.3, after which the camera is at rest.
TEST(ParallaxCamera, StartsFromTheExactHeightAndOnlyPhysicsStepsAnnounce) {
  ParallaxScene s({1.0f}, 2.34f);
  std::vector<float> heard;
  GameObject& ear = s.world.CreateGameObject("Ear");
  s.watcher->onCameraTranslate.Add(ear, [&](float d) { heard.push_back(d); });
  s.world.Frame(0.0f);  // starts, no physics step
  EXPECT_FLOAT_EQ(s.watcher->oldPosition, 2.34f);
  EXPECT_TRUE(heard.empty());
  s.world.RunFrames(1);
  // The exact start differs from its rounding: a zero move is announced once.
  ASSERT_EQ(heard.size(), 1u);
  EXPECT_EQ(heard[0], 0.0f);
  EXPECT_FLOAT_EQ(s.watcher->oldPosition, 2.3f);
  s.world.RunFrames(3);
  EXPECT_EQ(heard.size(), 1u);
}

// The camera climbs to 20 in forty steps of 0.5, so a layer should end at 20 times its factor: 20,
// 0, -10 and 5.
TEST(ParallaxLayer, FactorsOneZeroAndNegative) {
  ParallaxScene s({1.0f, 0.0f, -0.5f, 0.25f});
  s.world.RunFrames(1);
  float announced = 0;
  for (float y = 0.5f; y <= 20.0f; y += 0.5f) {
    // Read before the frame runs, because the physics step overwrites the stored height that the
    // announcement is based on.
    const float before = s.watcher->oldPosition;
    s.CameraTo(y);
    announced += before - y;
  }
  // Every target height sits on the 0.1 grid, so the announcements add up exactly.
  EXPECT_NEAR(announced, -20.0f, 1e-3f);
  EXPECT_NEAR(s.LayerY(0), 20.0f, 1e-3f) << "factor 1 keeps its place on the screen";
  EXPECT_EQ(s.LayerY(1), 0.0f) << "factor 0 never moves";
  EXPECT_NEAR(s.LayerY(2), -10.0f, 1e-3f) << "a negative factor moves against the camera";
  EXPECT_NEAR(s.LayerY(3), 5.0f, 1e-3f);
}

// The layer list is filled once, at start, from the direct children. A layer below a child without
// one, or a child added later, stays where it is when the camera moves.
TEST(ParallaxBackground, TakesDirectChildLayersInOrderAtStartOnly) {
  ParallaxScene s({0.5f});
  GameObject& plain = s.world.CreateGameObject("Plain", &s.background->gameObject());
  GameObject& grandchild = s.world.CreateGameObject("Deep", &plain);
  grandchild.AddComponent<ParallaxLayer>().parallaxFactor = 1;
  s.world.RunFrames(1);
  ASSERT_EQ(s.background->parallaxLayers.size(), 1u);
  GameObject& late = s.world.CreateGameObject("Late", &s.background->gameObject());
  late.AddComponent<ParallaxLayer>().parallaxFactor = 1;
  s.CameraTo(2);
  // The move from 0 to 2 at factor 0.5. The other two layers have factor 1 and would have reached
  // 2 had they been taken.
  EXPECT_FLOAT_EQ(s.LayerY(0), 1.0f);
  EXPECT_EQ(grandchild.transform().localPosition().y, 0.0f);
  EXPECT_EQ(late.transform().localPosition().y, 0.0f);
}

TEST(ParallaxBackground, StopsListeningWhenDestroyed) {
  ParallaxScene s({0.5f});
  s.world.RunFrames(1);
  EXPECT_EQ(s.watcher->onCameraTranslate.listenerCount(), 1);
  s.world.Destroy(s.background->gameObject());
  // Destroy is followed by a frame before the listener count is read, which gives the removal time
  // to be carried out.
  s.world.RunFrames(1);
  EXPECT_EQ(s.watcher->onCameraTranslate.listenerCount(), 0);
  s.CameraTo(5);  // nothing left to call
}

// This variant needs no background: the object listens for the layer on its own game object.
// Without such a layer it must do nothing when the camera moves.
TEST(ParallaxObject, MovesItsOwnLayerUntilDisabledAndNotAfterReEnabling) {
  ParallaxScene s({});
  GameObject& single = s.world.CreateGameObject("Single");
  single.AddComponent<ParallaxLayer>().parallaxFactor = 0.5f;
  single.AddComponent<ParallaxObject>();
  GameObject& faulty = s.world.CreateGameObject("NoLayer");
  faulty.AddComponent<ParallaxObject>();
  s.world.RunFrames(1);
  s.CameraTo(2);
  EXPECT_FLOAT_EQ(single.transform().localPosition().y, 1.0f);
  EXPECT_EQ(faulty.transform().localPosition().y, 0.0f);
  // Switching the object off takes it out of the listeners, and switching it on doesn't run its
  // start again. Were it still listening, the move from 2 to 4 would bring it to 2.0.
  single.SetActive(false);
  single.SetActive(true);
  s.CameraTo(4);
  EXPECT_FLOAT_EQ(single.transform().localPosition().y, 1.0f) << "it is added only at its one start";
}

// Calls follow the order of adding, not of creation: `b` is created second but added first. The
// first move calls 2 and 1, and the listener added during that pass waits for the next move, which
// calls 2 and 3.
TEST(ParallaxCamera, ListenersRunInTheOrderTheyStarted) {
  ParallaxScene s({});
  std::vector<int> order;
  GameObject& a = s.world.CreateGameObject("A");
  GameObject& b = s.world.CreateGameObject("B");
  s.world.RunFrames(1);
  s.watcher->onCameraTranslate.Add(b, [&](float) { order.push_back(2); });
  s.watcher->onCameraTranslate.Add(a, [&](float) {
    order.push_back(1);
    // Removing itself and adding another while being called is safe.
    s.watcher->onCameraTranslate.Remove(a);
    s.watcher->onCameraTranslate.Add(a, [&](float) { order.push_back(3); });
  });
  s.CameraTo(1);
  s.CameraTo(2);
  EXPECT_EQ(order, (std::vector<int>{2, 1, 2, 3}));
  // A listener whose owner is gone is skipped even if nobody removed it.
  s.world.Destroy(b);
  // Carries out the destruction without a camera move, so the next announcement meets an owner
  // that is already gone and adds just a 3.
  s.world.RunFrames(1);
  s.CameraTo(3);
  EXPECT_EQ(order, (std::vector<int>{2, 1, 2, 3, 3}));
}

// The camera exists but has no watcher, so the background's reference stays empty. Start, camera
// moves and destruction must all cope with that.
TEST(ParallaxBackground, WithoutAParallaxCameraNothingMoves) {
  World world;
  GameObject& cam = world.CreateGameObject("Main Camera");
  cam.SetTag("MainCamera");
  cam.AddComponent<Camera>();
  GameObject& root = world.CreateGameObject("Parallax Background");
  auto& background = root.AddComponent<ParallaxBackground>();
  GameObject& layer = world.CreateGameObject("Layer", &root);
  layer.AddComponent<ParallaxLayer>().parallaxFactor = 1;
  world.RunFrames(1);
  EXPECT_FALSE(background.parallaxCamera);
  cam.transform().SetPosition({0, 5, -10});
  world.RunFrames(2);
  EXPECT_EQ(layer.transform().localPosition().y, 0.0f);
  // Destroying the background would normally end its listening; here there is no watcher to take
  // it off, and that must not fail.
  world.Destroy(root);
  world.RunFrames(1);
}

}  // namespace FILE_LOCAL
}  // namespace
}  // namespace updraft
