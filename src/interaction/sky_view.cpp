/*
 * Shows the sky chart and translates Qt's input events into calls on the navigator. Painting runs
 * drawPass into picture_ and copies the result to the window, while a resize first passes the new
 * size to the shared view geometry and then asks for a repaint. Mouse and wheel events go on with
 * their positions or steps, and keys are first mapped by VirtualKeyFor.
 */
#include "interaction/sky_view.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include "interaction/navigation.h"
#include "render/view_geometry.h"

namespace orbisto {

// The modifiers are ignored, so Ctrl+Z gives the same code as Z. A result of 0 tells keyPressEvent
// that the key is not one for the navigation.
int VirtualKeyFor(int qtKey, Qt::KeyboardModifiers) {
  // The main keyboard's + and - and Page Up and Page Down zoom as the
  // keypad's + and - do.
  switch (qtKey) {
    case Qt::Key_Escape:
      return vk::kEscape;
    case Qt::Key_Left:
      return vk::kLeft;
    case Qt::Key_Up:
      return vk::kUp;
    case Qt::Key_Right:
      return vk::kRight;
    case Qt::Key_Down:
      return vk::kDown;
    case Qt::Key_Z:
      return vk::kZ;
    case Qt::Key_Plus:
    case Qt::Key_PageUp:
      return vk::kAdd;
    case Qt::Key_Minus:
    case Qt::Key_PageDown:
      return vk::kSubtract;
    case Qt::Key_F11:
      return vk::kF11;
    case Qt::Key_F12:
      return vk::kF12;
    default:
      return 0;
  }
}

SkyView::SkyView(Navigator& navigator, ViewGeometry& view, QWidget* parent)
    : QWidget(parent), navigator_(navigator), view_(view) {
  setFocusPolicy(Qt::StrongFocus);
  setAttribute(Qt::WA_OpaquePaintEvent);  // the picture covers the whole window
  setMouseTracking(false);
}

void SkyView::paintEvent(QPaintEvent*) {
  QPainter p(this);
  if (drawPass) {
    drawPass(picture_);
    p.drawImage(0, 0, picture_);
  } else {
    // With WA_OpaquePaintEvent Qt does not erase the background, so the window must be filled here
    // when there is no drawing pass.
    p.fillRect(rect(), Qt::black);
  }
}

void SkyView::resizeEvent(QResizeEvent*) {
  // The geometry is updated before the repaint is requested, so the next drawing pass works with
  // the new size.
  view_.OnViewResized(0, 0, width(), height());
  update();
}

void SkyView::mousePressEvent(QMouseEvent* e) {
  if (e->button() == Qt::LeftButton)
    navigator_.LeftButtonDown(e->position().x(), e->position().y());
}

void SkyView::mouseMoveEvent(QMouseEvent* e) {
  // The equality holds for the left button and no other: left and right together give false, as
  // does left with Shift or Ctrl.
  const bool leftAlone = e->buttons() == Qt::LeftButton &&
                         !(e->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier));
  navigator_.MouseMove(e->position().x(), e->position().y(), leftAlone);
}

void SkyView::mouseDoubleClickEvent(QMouseEvent* e) {
  // Qt sends this event in place of the second press, and it is not passed to mousePressEvent, so
  // LeftButtonDown runs once per double click.
  if (e->button() == Qt::LeftButton) {
    navigator_.LeftDoubleClick(e->position().x(), e->position().y());
  } else if (e->button() == Qt::RightButton && rightDoubleClick) {
    rightDoubleClick(e->position().x(), e->position().y());
  }
}

void SkyView::wheelEvent(QWheelEvent* e) {
  const int delta = e->angleDelta().y();
  // A purely horizontal scroll has a vertical delta of 0 and must not reach the zoom.
  if (delta != 0) navigator_.Wheel(delta);
  e->accept();
}

void SkyView::keyPressEvent(QKeyEvent* e) {
  const int key = VirtualKeyFor(e->key(), e->modifiers());
  if (key == 0) {
    // The base class ignores the event, which lets the parent widget have the key.
    QWidget::keyPressEvent(e);
    return;
  }
  navigator_.KeyDown(key);
  // Escape goes on to the frame too, which leaves full screen with it.
  if (key == vk::kEscape)
    e->ignore();
  else
    e->accept();
}

}  // namespace orbisto
