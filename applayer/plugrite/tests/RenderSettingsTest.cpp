// The render settings: each read from its preference, a built-in default without one.
#include "applayer/plugrite/VxRenderSettings.h"

#include "framework/foundation/Param.h"
#include "framework/foundation/Preferences.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

using Rgba = std::array<float, 4>;

// Close enough to be read as the same colour.
testing::AssertionResult sameColor(const char*, const char*, const Color& c, const Rgba& want) {
  // The two unnamed strings are the argument texts that EXPECT_PRED_FORMAT2 passes in. Alpha is
  // compared along with the three colour channels.
  const Vector3f& rgb = c.getColor3f();
  const Rgba got{rgb.x(), rgb.y(), rgb.z(), c.getAlpha()};
  for (int i = 0; i < 4; ++i)
    if (std::fabs(got[i] - want[i]) > 1e-6f)
      return testing::AssertionFailure() << "(" << got[0] << ", " << got[1] << ", " << got[2] << ", " << got[3] << ")";
  return testing::AssertionSuccess();
}

Value floatValue(float f) {
  Value v;
  v.setFloatValue(f);
  return v;
}

Value vectorValue(const Vector3f& x) {
  Value v;
  v.setV3fValue(x);
  return v;
}

// Removes the preferences a test added, and every setting's stand-in value goes back.
class RenderSettingsTest : public ::testing::Test {
protected:
  void TearDown() override {
    for (const std::string& key : added) {
      Param* p = Preferences::find(key);
      Preferences::remove(key);
      delete p;
    }
    VxRenderSettings::setShowBackfaces(false);
    VxRenderSettings::setAntiAlias(false);
    VxRenderSettings::setParamColor(Color(1, 1, 0, 1));
  }
  // Registers a new Param and notes its key for TearDown, which deletes it; a test may use the
  // returned pointer but must not delete it. Returning it lets a test set the value in the same
  // statement.
  Param* add(const char* key, Param::Type type) {
    auto* p = new Param(key, type, "", 0);
    EXPECT_TRUE(Preferences::add(p, "hidden-group"));
    added.push_back(key);
    return p;
  }
  // Keys that TearDown removes. A key registered without being listed here would stay for later
  // tests and could upset the one that expects no preferences.
  std::vector<std::string> added;
};

TEST_F(RenderSettingsTest, MissingPreferencesGiveTheBuiltInDefaults) {
  EXPECT_FALSE(VxRenderSettings::getShowBackfaces());
  EXPECT_FALSE(VxRenderSettings::getFog());
  EXPECT_FLOAT_EQ(VxRenderSettings::getFogLevel(), 1.0f);
  EXPECT_FALSE(VxRenderSettings::getAntiAlias());
  EXPECT_TRUE(VxRenderSettings::getTwoSidedLighting());
  EXPECT_FALSE(VxRenderSettings::getTranslucencyFast());
  EXPECT_FALSE(VxRenderSettings::getTransparentSubSelection());
  EXPECT_FLOAT_EQ(VxRenderSettings::getDotSize(), 4.0f);
  EXPECT_FLOAT_EQ(VxRenderSettings::getSelectionDotSize(), 6.0f);
  EXPECT_FALSE(VxRenderSettings::getGlobalSpecular());
  EXPECT_FLOAT_EQ(VxRenderSettings::getGlobalSpecularStrength(), 32.0f);
  EXPECT_PRED_FORMAT2(sameColor, VxRenderSettings::get3DViewBackgroundColor(), (Rgba{0.3f, 0.3f, 0.33f, 1}));
  EXPECT_PRED_FORMAT2(sameColor, VxRenderSettings::getGlobalLight0Color(), (Rgba{1, 1, 1, 1}));
  EXPECT_PRED_FORMAT2(sameColor, VxRenderSettings::getGlobalLight1Color(), (Rgba{0.6f, 0.6f, 0.6f, 1}));
  EXPECT_PRED_FORMAT2(sameColor, VxRenderSettings::getParamColor(), (Rgba{1, 1, 0, 1}));
  EXPECT_PRED_FORMAT2(sameColor, VxRenderSettings::getGlobalSpecularColor(), (Rgba{0.5f, 0.5f, 0.5f, 1}));
  EXPECT_PRED_FORMAT2(sameColor, VxRenderSettings::getPointColor(), (Rgba{0.9f, 0.9f, 0.9f, 1}));
}

TEST_F(RenderSettingsTest, PreferencesGiveTheValues) {
  // The values differ from the defaults (fog off, level 1, sub-selection not transparent), so a
  // getter that ignored its preference would fail.
  add("renderer-fog", Param::e_bool)->boolSetConfig(true, 2);
  add("renderer-fog-level", Param::e_float)->floatSetConfig(0.5f, 2, false, 0, 0, 0);
  add("transparent-if-sub-selection", Param::e_bool)->boolSetConfig(true, 2);
  // The preference holds three components and no alpha; the getter supplies the 1 expected below.
  Param* background = add("view3D-background-colour", Param::e_v3f);
  background->setV3fValue(Vector3f(0.1f, 0.2f, 0.3f), nullptr);
  EXPECT_TRUE(VxRenderSettings::getFog());
  EXPECT_FLOAT_EQ(VxRenderSettings::getFogLevel(), 0.5f);
  EXPECT_TRUE(VxRenderSettings::getTransparentSubSelection());
  EXPECT_PRED_FORMAT2(sameColor, VxRenderSettings::get3DViewBackgroundColor(), (Rgba{0.1f, 0.2f, 0.3f, 1}));
  // Read at each call: a change of the preference shows at once.
  background->setV3fValue(Vector3f(1, 1, 1), nullptr);
  EXPECT_PRED_FORMAT2(sameColor, VxRenderSettings::get3DViewBackgroundColor(), (Rgba{1, 1, 1, 1}));
}

TEST_F(RenderSettingsTest, UnsoundPreferenceValuesAreKeptInRange) {
  struct Case {
    float value;
    float level;
  };
  Param* level = add("renderer-fog-level", Param::e_float);
  // Finite values are clamped to 0.01 to 100: 0 and -3 give 0.01, 1e9 gives 100. NaN and infinity
  // give the default 1 instead, so infinity does not end at the upper limit.
  const Case cases[] = {{0.0f, 0.01f},
                        {-3.0f, 0.01f},
                        {1e9f, 100.0f},
                        {std::numeric_limits<float>::quiet_NaN(), 1.0f},
                        {std::numeric_limits<float>::infinity(), 1.0f}};
  for (const Case& c : cases) {
    // The same Param is overwritten for each case, which works because the getter reads the
    // preference at every call.
    level->setValue(floatValue(c.value), nullptr);
    EXPECT_FLOAT_EQ(VxRenderSettings::getFogLevel(), c.level) << c.value;
  }
  // Dot sizes have a lower limit of their own: -5 gives 1, not the default 4.
  add("renderer-dot-size", Param::e_float)->setValue(floatValue(-5.0f), nullptr);
  EXPECT_FLOAT_EQ(VxRenderSettings::getDotSize(), 1.0f);
  // Each channel is clamped to 0 to 1 by itself: (2, -1, 0.5) becomes (1, 0, 0.5), and the channel
  // already in range is kept.
  add("renderer-param-colour", Param::e_v3f)->setValue(vectorValue(Vector3f(2, -1, 0.5f)), nullptr);
  EXPECT_PRED_FORMAT2(sameColor, VxRenderSettings::getParamColor(), (Rgba{1, 0, 0.5f, 1}));
  // A preference of another type is not read.
  add("renderer-antialias", Param::e_string);
  EXPECT_FALSE(VxRenderSettings::getAntiAlias());
}

TEST_F(RenderSettingsTest, SettersWriteThePreferenceOrTheStandIn) {
  VxRenderSettings::setAntiAlias(true);
  EXPECT_TRUE(VxRenderSettings::getAntiAlias());
  VxRenderSettings::setAntiAlias(false);
  EXPECT_FALSE(VxRenderSettings::getAntiAlias());

  Param* antialias = add("renderer-antialias", Param::e_bool);
  // Starting from true makes the setter's false a visible change. The Param is then read directly,
  // not through the getter, to show that the setter wrote to the preference itself.
  antialias->boolSetConfig(true, 2);
  VxRenderSettings::setAntiAlias(false);
  EXPECT_FALSE(antialias->getBoolValue());
  VxRenderSettings::setAntiAlias(true);
  EXPECT_TRUE(antialias->getBoolValue());
  EXPECT_TRUE(VxRenderSettings::getAntiAlias());
}

TEST_F(RenderSettingsTest, CurvePointsAndShaders) {
  // The generation number tells whether object settings have changed. It must differ after a real
  // change and stay the same when the value already set is set again, so a needless call does not
  // look like a change.
  const uint32_t generation = VxRenderSettings::getObjectSettingsGeneration();
  VxRenderSettings::setDisplayCurvePoints(true);
  EXPECT_TRUE(VxRenderSettings::getDisplayCurvePoints());
  EXPECT_NE(VxRenderSettings::getObjectSettingsGeneration(), generation);
  const uint32_t after = VxRenderSettings::getObjectSettingsGeneration();
  VxRenderSettings::setDisplayCurvePoints(true);
  EXPECT_EQ(VxRenderSettings::getObjectSettingsGeneration(), after);
  // TearDown does not reset this setting, so the test turns it off itself.
  VxRenderSettings::setDisplayCurvePoints(false);
  EXPECT_FALSE(VxRenderSettings::getDisplayCurvePoints());
  // The second call finds the shaders already destroyed. Nothing is asserted: both calls just have
  // to return.
  VxRenderSettings::destroyAllShaders();
  VxRenderSettings::destroyAllShaders();
}

TEST_F(RenderSettingsTest, DeclarePreferencesAddsTheMissingOnesWithTheirDefaults) {
  add("renderer-fog", Param::e_bool)->boolSetConfig(true, 2);
  // The result counts only the preferences added by this call. With renderer-fog already there it
  // is 20, the number of keys in the list below, which leaves renderer-fog out because add() has
  // noted it.
  const int total = VxRenderSettings::declarePreferences("hidden-group");
  EXPECT_EQ(total, 20);
  for (const char* key : {"renderer-show-backfaces", "renderer-antialias", "renderer-two-sided-lighting",
                          "renderer-translucency-fast", "transparent-if-sub-selection",
                          "renderer-global-specular", "renderer-fog-level", "renderer-dot-size",
                          "renderer-selection-dot-size", "renderer-global-specular-strength",
                          "view3D-background-colour", "renderer-light0-colour", "renderer-light1-colour",
                          "renderer-point-colour", "renderer-param-colour", "renderer-global-specular-colour",
                          "renderer-selected-colour", "renderer-highlighted-colour",
                          "renderer-selected-highlighted-colour", "renderer-symmetry-colour"}) {
    ASSERT_NE(Preferences::find(key), nullptr) << key;
    // Declared preferences did not pass through add(), so their keys are noted here for TearDown
    // to remove and delete.
    added.push_back(key);
  }
  // The existing preference kept its value; the declared ones give the defaults.
  EXPECT_TRUE(VxRenderSettings::getFog());
  // These getters now find a registered preference, and must give the same values as they do
  // without one.
  EXPECT_TRUE(VxRenderSettings::getTwoSidedLighting());
  EXPECT_FLOAT_EQ(VxRenderSettings::getSelectionDotSize(), 6.0f);
  EXPECT_PRED_FORMAT2(sameColor, VxRenderSettings::get3DViewBackgroundColor(), (Rgba{0.3f, 0.3f, 0.33f, 1}));
  // Everything is declared by now, so a repeated call adds nothing and returns 0.
  EXPECT_EQ(VxRenderSettings::declarePreferences("hidden-group"), 0);
}

}  // namespace
