// The privacy information panel: each first-page button opens its document from the game's text
// resources at the top of the page; any other name leaves the text as it was.
#include "PublisherWorld.h"
#include "engine/ui/Button.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Text.h"

namespace publisher_test {
namespace {

using game::ExtraInfoModule;

// Works the privacy panel through its real buttons and compares the text on show with the game's
// own document files. SetUp makes the panel from its template and opens the first page, so each
// test begins there. The panel has two pages of which at most one is visible: a button on the
// first page leads to the document page, and going back empties the text and puts the scrollbar at
// the top again.
class PrivacyPanelTest : public PublisherWorld {
 protected:
  void SetUp() override {
    panel = copy("privacy_panel").getComponent<ExtraInfoModule>();
    frames(1);
    panel->ShowExtraInfoPanel();
  }
  void press(const std::string& path) {
    panel->transform().find(path)->gameObject().getComponent<engine::Button>()->press();
  }
  std::string document(const char* resource) {
    // The expected text is read through the panel's own rule from resource name to file, so
    // editing a document does not break the tests.
    return world.assets().readText(ExtraInfoModule::resourceFile(resource));
  }
  const std::string& shownText() const { return panel->txtContent->text; }
  // Both pages are tested, so a state with the two pages visible together counts as neither.
  bool onFirstPage() const { return panel->extraInfoPanel->activeSelf() && !panel->showInfoPanel->activeSelf(); }
  bool onDocumentPage() const { return !panel->extraInfoPanel->activeSelf() && panel->showInfoPanel->activeSelf(); }

  ExtraInfoModule* panel = nullptr;
};

TEST_F(PrivacyPanelTest, EachButtonOpensItsOwnDocument) {
  struct Case {
    const char* button;
    const char* resource;
  };
  for (const Case c : {Case{"btnPermissionList", "隐私政策清单文本/权限清单"},
                       Case{"btnPersonalInfo", "隐私政策清单文本/个人信息收集"},
                       Case{"btnInfoList", "隐私政策清单文本/第三方共享个人信息清单"}}) {
    SCOPED_TRACE(c.button);
    ASSERT_TRUE(onFirstPage());
    press(std::string("ExtraInfoPanel/") + c.button);
    EXPECT_TRUE(onDocumentPage());
    EXPECT_EQ(shownText(), document(c.resource));
    // The comparison above would also pass if the file and the page were both empty.
    EXPECT_FALSE(shownText().empty());
    // The way back is part of the loop: the next pass asserts that the first page is showing
    // before it presses anything.
    press("ShowInfoPanel/btnBack");
  }
}

TEST_F(PrivacyPanelTest, TheNextDocumentOpensAtItsTop) {
  press("ExtraInfoPanel/btnPersonalInfo");
  // Moves the page away from its top, which is 1, so the values checked after closing cannot
  // simply be the ones it started with.
  panel->sbContentScrollbar->setValue(0.2f);
  panel->CloseShowInfoPanel();
  EXPECT_TRUE(onFirstPage());
  EXPECT_EQ(shownText(), "");
  EXPECT_EQ(panel->sbContentScrollbar->value(), 1.0f);
  EXPECT_EQ(panel->sbContentScrollbar->size(), 1.0f);

  press("ExtraInfoPanel/btnInfoList");
  EXPECT_EQ(shownText(), document("隐私政策清单文本/第三方共享个人信息清单"));
  EXPECT_EQ(panel->sbContentScrollbar->value(), 1.0f);
}

TEST_F(PrivacyPanelTest, AnUnknownNameLogsAndKeepsTheLastText) {
  // An unknown name still turns to the document page; only the text is left alone, and here that
  // is the empty text from the start.
  panel->OpenShowInfoPanel("btnCookies");
  EXPECT_TRUE(log.contains("未找到文本"));
  EXPECT_TRUE(onDocumentPage());
  EXPECT_EQ(shownText(), "");

  panel->CloseShowInfoPanel();
  panel->OpenShowInfoPanel("btnPermissionList");
  // Opened straight after a known name with no closing in between, because closing would empty the
  // text. The small letters make it unknown, so names are matched exactly.
  panel->OpenShowInfoPanel("btnpermissionlist");
  EXPECT_EQ(shownText(), document("隐私政策清单文本/权限清单"));
}

TEST_F(PrivacyPanelTest, TheCloseButtonHidesTheFirstPage) {
  press("ExtraInfoPanel/btnClose");
  EXPECT_FALSE(panel->extraInfoPanel->activeSelf());
  EXPECT_FALSE(panel->showInfoPanel->activeSelf());
}

TEST_F(PrivacyPanelTest, ASecondPanelRemovesItselfAndTheFirstKeepsItsPage) {
  // The first panel is taken off its opening page, so a second panel that reset the shared state
  // would be noticed.
  press("ExtraInfoPanel/btnInfoList");
  engine::GameObject& second = copy("privacy_panel");
  engine::Handle<engine::GameObject> secondObject(second);
  frames(1);
  EXPECT_FALSE(secondObject);
  EXPECT_EQ(ExtraInfoModule::Instance(world), panel);
  EXPECT_TRUE(onDocumentPage());
  EXPECT_EQ(shownText(), document("隐私政策清单文本/第三方共享个人信息清单"));
}

}  // namespace
}  // namespace publisher_test
