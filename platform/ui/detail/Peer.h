// Inside the window layer only: the Qt side of a control (its widget), the
// conversions between the layer's values and Qt's, and the widget mix-in
// that routes Qt's input events into the layer's dispatch. System code never
// includes this header.
#pragma once
#include <QAbstractScrollArea>
#include <QColor>
#include <QFocusEvent>
#include <QFont>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPointer>
#include <QString>
#include <QWidget>

#include "platform/ui/Core.h"
#include "platform/ui/Graphics.h"

#include <QImage>
#include <QPainter>

#include <memory>
#include <type_traits>

namespace ui::detail {

QString Q(std::string_view ansi);
AnsiString A(const QString& s);
QColor QCol(Color c);
// The layer's fonts map onto the Liberation families shipped with the build.
QFont QFnt(const Font& f);
// "\r", "\r\n" and "\n" all break a line.
QString Lines(std::string_view ansi);

// Creates the QApplication when there is none (offscreen when no display).
void EnsureApplication();
bool ApplicationExists();

// Forms being shown, for Screen::ActiveForm and the owner of boxes.
void NoteModal(TForm* f, bool on);
void NoteShown(TForm* f, bool on);
void RunModalHook(TForm& f);

class Peer {
  public:
    Peer(Control* c, QWidget* w) : control(c), widget(w) {}
    ~Peer();
    QWidget* client() const { return clientWidget ? clientWidget.data() : widget.data(); }
    // The widget that paints (a scroll area's viewport).
    QWidget* surface() const { return paintWidget ? paintWidget.data() : widget.data(); }
    Control* control;
    QPointer<QWidget> widget;
    QPointer<QWidget> paintWidget;
    QPointer<QWidget> clientWidget; // where child controls go (a form's client area)
};

// Members of Control the Qt side calls.
struct Access {
    static void Paint(Control* c, Canvas& canvas) { c->Paint(canvas); }
    static void ContextPopup(Control* c, int x, int y) { c->ContextPopup(x, y); }
    static void Resized(Control* c) { c->Resized(); }
    static void SetBoundsRaw(Control* c, int l, int t, int w, int h) { c->SetBoundsRaw(l, t, w, h); }
    static void Realign(Control* c) { c->Realign(); }
};

// Canvas bound to a painter for the length of one paint.
class CanvasImpl {
  public:
    QPainter* painter = nullptr;
    Rect clip;
    bool clipSet = false;
    // Opens a painter on demand (bitmaps); nullptr when nothing is drawn on.
    std::function<QPainter*()> lazy;
    // Told after each drawing call (a paint box shows what was drawn).
    std::function<void()> changed;
    QPainter* get() {
        if (!painter && lazy) painter = lazy();
        return painter;
    }
};
// Binds canvas to painter for the current scope.
class PaintScope {
  public:
    PaintScope(Canvas& canvas, QPainter* painter, Rect clip);
    ~PaintScope();

  private:
    Canvas& canvas_;
    QPainter* saved_;
    Rect savedClip_;
    bool savedSet_;
};

} // namespace ui::detail

namespace ui {
// A bitmap's pixels and the painter its canvas opens on them on demand.
struct Bitmap::Impl {
    Impl();
    QImage image;
    std::unique_ptr<QPainter> painter;
    ui::Canvas canvas;
    // Closes the painter so the pixels can be read or replaced.
    void End();
    const QImage& Image();
};
} // namespace ui

namespace ui::detail {

Word VkFromQt(const QKeyEvent* e);
ShiftState ShiftFromQt(Qt::KeyboardModifiers m, Qt::MouseButtons b = Qt::NoButton);
// The character a key press types, in cp1251 (0 when none).
char CharFromQt(const QKeyEvent* e);
MouseButton ButtonFromQt(Qt::MouseButton b);
bool DispatchBlocked(const Control* c);
Qt::CursorShape QCursorShape(Cursor c);

// Event routing shared by every widget: focus becomes the form's active
// control, keys and mouse go through Control's dispatch, then to the Qt
// widget's own handling unless used up.
template <class Base> class Hosted : public Base {
  public:
    template <class... A> explicit Hosted(Control* c, A&&... a) : Base(std::forward<A>(a)...), ctl(c) {
        // OnMouseMove runs for moves without a pressed button too (the hand
        // cursor over a grid's cells). A scroll area's input arrives at its
        // viewport.
        if constexpr (std::is_base_of_v<QAbstractScrollArea, Base>)
            this->viewport()->setMouseTracking(true);
        else
            this->setMouseTracking(true);
    }
    Control* ctl;

  protected:
    void focusInEvent(QFocusEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override {
        if (DispatchBlocked(ctl)) return;
        Word key = VkFromQt(e);
        if (ctl->DispatchKeyDown(key, ShiftFromQt(e->modifiers()))) return;
        char ch = CharFromQt(e);
        if (ch && !ctl->DispatchKeyPress(ch)) return;
        if (ch && TypeChar(ch)) return;
        NativeKey(e);
    }
    void keyReleaseEvent(QKeyEvent* e) override {
        if (DispatchBlocked(ctl)) return;
        Base::keyReleaseEvent(e);
        Word key = VkFromQt(e);
        if (key) ctl->DispatchKeyUp(key, ShiftFromQt(e->modifiers()));
    }
    void mousePressEvent(QMouseEvent* e) override {
        if (DispatchBlocked(ctl)) return;
        QPoint p = e->position().toPoint();
        if (e->button() == Qt::RightButton) {
            ctl->DispatchMouseDown(mbRight, ShiftFromQt(e->modifiers(), e->buttons()), p.x(), p.y());
            Access::ContextPopup(ctl, p.x(), p.y());
            e->accept();
            return;
        }
        NativeMousePress(e);
        ctl->DispatchMouseDown(ButtonFromQt(e->button()), ShiftFromQt(e->modifiers(), e->buttons()), p.x(),
                               p.y());
        e->accept();
    }
    // The mouse events end at the control under the mouse: accepted, so Qt
    // does not pass them on to the widgets of the controls it lies in.
    void mouseMoveEvent(QMouseEvent* e) override {
        if (DispatchBlocked(ctl)) return;
        Base::mouseMoveEvent(e);
        QPoint p = e->position().toPoint();
        ctl->DispatchMouseMove(ShiftFromQt(e->modifiers(), e->buttons()), p.x(), p.y());
        e->accept();
    }
    void mouseReleaseEvent(QMouseEvent* e) override {
        if (DispatchBlocked(ctl)) return;
        Base::mouseReleaseEvent(e);
        QPoint p = e->position().toPoint();
        ctl->DispatchMouseUp(ButtonFromQt(e->button()), ShiftFromQt(e->modifiers(), e->buttons()), p.x(),
                             p.y());
        e->accept();
    }
    // A typed character after KeyPress; true when the widget took it.
    virtual bool TypeChar(char) { return false; }
    virtual void NativeKey(QKeyEvent* e) { Base::keyPressEvent(e); }
    virtual void NativeMousePress(QMouseEvent* e) { Base::mousePressEvent(e); }
};

void NoteFocusIn(Control* c);
template <class Base> void Hosted<Base>::focusInEvent(QFocusEvent* e) {
    Base::focusInEvent(e);
    if (!DispatchBlocked(ctl)) NoteFocusIn(ctl);
}

// A plain widget painted through the control's Canvas.
class PaintedWidget : public Hosted<QWidget> {
  public:
    PaintedWidget(Control* c, Canvas& canvas) : Hosted<QWidget>(c), canvas_(canvas) {}

  protected:
    void paintEvent(QPaintEvent* e) override;

  private:
    Canvas& canvas_;
};

} // namespace ui::detail
