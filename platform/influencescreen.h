// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "影响线": the influence-line screen frameproject and framewizard share. The
// user chooses a quantity (a section's M, Q or N, or a support reaction), the
// section or the node, and the load path; "绘制" computes the line through
// the program's InfluenceSource, draws it and lists its ordinates in the
// table "竖标". Resizable like the picture screen.
//
//   auto* s = platform::openInfluence(this, std::make_shared<MySource>(...),
//                                     [] { platform::open<Form5>(); });   // after "返回"
//
// Controls (objectName, caption): Option1 "弯矩M", Option2 "剪力Q", Option3
// "轴力N", Option4 "支座反力"; Text1 "单元", Text2 "距离", Text3 "结点",
// Text4 "荷载路径"; Option5 "水平反力", Option6 "竖向反力", Option7 "反力矩"
// (enabled with "支座反力"); Command1 "绘制", Command2 "打印", Command3
// "保存图片", Command4 "返回"; Picture1 the picture, Table1 the table "竖标".

#include "common/influence.h"
#include "drawing/drawing.h"
#include "platform/screen.h"

#include <QString>

#include <array>
#include <functional>
#include <memory>
#include <string>

class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;

namespace platform {

class PictureView;

// What a program gives the screen: its line for a request, the path offered
// first and the structure drawn under the line (member k of a line is
// member k - 1 of it). Keeps its own copies of the results it needs.
class InfluenceSource
{
public:
    virtual ~InfluenceSource() = default;
    virtual common::influence::Outcome compute(const common::influence::Request& request) const = 0;
    virtual std::string defaultPath() const = 0;
    virtual drawing::Structure structure() const = 0;
};

class InfluenceScreen final : public Screen
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(InfluenceScreen)
public:
    InfluenceScreen();
    ~InfluenceScreen() override;

    // The results to draw from. A new source clears the picture and the
    // table and fills "荷载路径" with its default path.
    void setSource(std::shared_ptr<const InfluenceSource> source);
    // Runs after "返回" (or the close box) has hidden the screen.
    void setReturnAction(std::function<void()> action);
    // Sets the radio buttons and fields to `request` (an empty path leaves
    // "荷载路径" as it is), as the screenshot tools do before "绘制".
    void setRequest(const common::influence::Request& request);

    // The print title: program name and what the line is of.
    QString title() const;

    std::array<QRadioButton*, 4> quantity{};   // Option1..Option4
    std::array<QRadioButton*, 3> direction{};  // Option5..Option7
    QLineEdit* Text1;                          // "单元"
    QLineEdit* Text2;                          // "距离"
    QLineEdit* Text3;                          // "结点"
    QLineEdit* Text4;                          // "荷载路径"
    QPushButton* Command1;                     // "绘制"
    QPushButton* Command2;                     // "打印"
    QPushButton* Command3;                     // "保存图片"
    QPushButton* Command4;                     // "返回"
    PictureView* Picture1;
    QTableWidget* Table1;  // "竖标"

protected:
    void closeBoxPressed() override;

private:
    common::influence::Request request() const;
    void followQuantity();
    void draw();
    void print();
    void save();
    void goBack();

    std::shared_ptr<const InfluenceSource> source_;
    std::function<void()> return_;
    QString drawn_;  // what the picture shows, as its header says
};

// Hides `from` and shows the screen with `source`; "返回" runs `back`.
InfluenceScreen* openInfluence(Screen* from, std::shared_ptr<const InfluenceSource> source, std::function<void()> back);

}  // namespace platform
