// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "结构图形": the picture screen the three programs share. It shows one picture
// of the structure at a time, chosen with five radio buttons, with a check box
// for the value labels and buttons to print, save and go back. Unlike the
// other screens it can be resized; the picture scales with it.
//
// A program feeds it the picture set of its pictures/ library:
//
//   auto* s = platform::open<platform::PictureScreen>();
//   s->setReturnAction([] { platform::open<Form5>(); });       // after "返回" hid it
//   s->setPictureSet(std::make_shared<pictures::FramePictureSet>(...));
//
// The radio buttons follow the set's available(); each picture is built once
// per change: once when the set arrives, once per radio button or "显示数值"
// click, never from a set that has been replaced.
//
// Controls (objectName, caption): Option1 "结构与荷载", Option2 "变形图",
// Option3 "弯矩图", Option4 "剪力图", Option5 "轴力图", Check1 "显示数值",
// Command1 "打印", Command2 "保存图片", Command3 "返回", Picture1 the picture.
//
// When the set offers a section query (a computed frame), three lines under
// the picture give it: SectionForces "截面内力", the line of the section under
// the mouse (its member highlighted) or of the typed one; Text1 "单元",
// Text2 "距离" and Command4 "查询"; Label2, the sign convention. A typed
// section that does not exist is said in that line and nothing else changes.

#include "drawing/drawing.h"
#include "drawing/picture_set.h"
#include "platform/screen.h"

#include <QString>

#include <array>
#include <functional>
#include <memory>
#include <optional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace platform {

class PictureView;

using PictureKind = drawing::PictureKind;
inline constexpr int kPictureKinds = drawing::kPictureKinds;

// The radio button caption of a picture ("结构与荷载", "变形图", ...).
QString pictureCaption(PictureKind kind);

using PictureMaker = std::function<drawing::Drawing(PictureKind kind, const drawing::Options& options)>;

class PictureScreen final : public Screen
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PictureScreen)
public:
    PictureScreen();
    ~PictureScreen() override;

    // What to draw: the radio buttons follow the set, and the chosen picture
    // (the first available one if the chosen one is not) is built once.
    void setPictureSet(std::shared_ptr<const drawing::PictureSet> set);
    // What to draw as one function; the current picture is drawn again at once.
    void setPictures(PictureMaker maker);
    // Enables or disables one radio button. When the chosen picture becomes
    // unavailable the first available one is chosen.
    void setAvailable(PictureKind kind, bool available);
    bool isAvailable(PictureKind kind) const;
    // Runs after "返回" (or the close box) has hidden the screen.
    void setReturnAction(std::function<void()> action);

    void choose(PictureKind kind);
    PictureKind chosen() const { return chosen_; }
    // Draws the current picture again (after the model changed).
    void refresh();

    PictureView* view() const { return view_; }
    // The query of the current set; nullptr when it offers none.
    const drawing::SectionQuery* sectionQuery() const;
    // The section line under the picture.
    QString sectionText() const;
    // The print title: program name and picture name.
    QString title() const;

protected:
    void closeBoxPressed() override;

private:
    void goBack();
    void print();
    void save();
    // Builds the chosen picture unless it is already shown for the current maker.
    void show();
    // The section query's answers: the mouse over the picture, the typed section.
    void hover(std::optional<drawing::Point> point, double pixel);
    void queryTyped();
    void showSection(std::size_t member, double x);

    PictureMaker maker_;
    std::shared_ptr<const drawing::PictureSet> set_;
    std::function<void()> return_;
    PictureKind chosen_ = PictureKind::StructureAndLoads;
    bool shown_ = false;  // the view holds the chosen picture for the current maker and options
    bool quiet_ = false;  // while a set arrives: choose without building
    bool shownValues_ = true;
    PictureKind shownKind_ = PictureKind::StructureAndLoads;
    std::array<QRadioButton*, kPictureKinds> options_{};
    QCheckBox* values_ = nullptr;
    QPushButton* print_ = nullptr;
    QPushButton* save_ = nullptr;
    QPushButton* back_ = nullptr;
    PictureView* view_ = nullptr;
    QWidget* query_ = nullptr;  // the three lines of the section query
    QLabel* sectionLine_ = nullptr;
    QLineEdit* member_ = nullptr;
    QLineEdit* distance_ = nullptr;
    QPushButton* ask_ = nullptr;
    QLabel* signs_ = nullptr;
};

}  // namespace platform
