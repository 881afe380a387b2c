#pragma once
// The real window in front of the Qt-free engine, created in start-up order, on a virtual
// clock and an in-memory port, with the built-in languages. Message boxes are recorded instead
// of shown.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QImage>
#include <QToolButton>
#include <stdexcept>
#include <string>
#include <vector>

#include "settings/Languages.h"
#include "console/qt/Main.h"
#include "engine/MTEs.h"
#include "tests/support/MemoryPort.h"
#include "tests/support/Replies.h"
#include "tests/support/VirtualClock.h"

namespace telvane::testing {

class WindowFixture : public ::testing::Test {
 protected:
  WindowFixture() {
    port.present = {3, 5};
    model.ShowStartState();
    model.AttachEngine(engine);
    engine.FormCreate();
    languages.Register("Main", model.siLangRT1);
    languages.Register("MTEs", engine.siLangRT2);
    languages.SetOnChange([this] { model.Translated(); });
    model.SetOnMessage([this](MessageKind, const std::string& text, const std::string&) {
      messages.push_back(text);
    });
  }

  template <typename T>
  T* Find(const char* name) const {
    T* found = window.findChild<T*>(name);
    if (!found) throw std::runtime_error(std::string("no control named ") + name);
    return found;
  }

  // The colour an indicator is painted in, read at its centre.
  QColor Painted(const char* led) const {
    const QImage image = Find<QWidget>(led)->grab().toImage();
    return image.pixelColor(image.width() / 2, image.height() / 2);
  }

  // The trace as assistive technology reads it, a line each.
  QStringList TraceLines() const {
    QAccessibleTextInterface* text =
        QAccessible::queryAccessibleInterface(Find<QWidget>("mmo1"))->textInterface();
    QString all = text->text(0, text->characterCount());
    if (all.endsWith('\n')) all.chop(1);
    return all.isEmpty() ? QStringList() : all.split('\n');
  }

  QAbstractButton* PortItem(int index) const {
    return window.findChild<QWidget*>("rgCOMPorts")->findChildren<QAbstractButton*>().at(index);
  }
  // A scan that registers the units with the given addresses and battery levels.
  void Scan(const std::vector<std::pair<std::string, std::string>>& units) {
    Find<QAction>("SpTBXFindMTEs")->trigger();
    for (const auto& [addr, battery] : units)
      port.Receive(ConfigReply(addr, battery, "S" + addr + "X"));
    for (const auto& [addr, battery] : units) port.Receive(Ack(addr));
    ASSERT_TRUE(clock.RunUntilIdle());
  }

  VirtualClock clock;
  MemoryPort port{&clock};
  MainModel model;
  TfrmMain window{model};
  TfrmMTEs engine{port, clock, model};
  // Both windows' translators with the built-in translations, as in the program.
  LanguageDispatcher languages;
  std::vector<std::string> messages;
};

}  // namespace telvane::testing
