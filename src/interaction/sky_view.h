// The sky view window: it copies the picture the drawing pass produced and
// hands the mouse, wheel and keys to the navigation handlers.
#pragma once

#include <QImage>
#include <QWidget>
#include <functional>

class QKeyEvent;

namespace orbisto {

class Navigator;
struct ViewGeometry;

// The virtual-key code the navigation handles for a key press, 0 for others.
// The + and - of zoom are those of the numeric keypad and of the main
// keyboard; Page Up and Page Down zoom in and out as well.
int VirtualKeyFor(int qtKey, Qt::KeyboardModifiers modifiers = Qt::NoModifier);

class SkyView : public QWidget {
  Q_OBJECT

 public:
  SkyView(Navigator& navigator, ViewGeometry& view, QWidget* parent = nullptr);

  // Draws the whole chart into the picture (sizing it as it needs); the view
  // copies it to the window at (0, 0) in one operation.
  std::function<void(QImage& picture)> drawPass;
  // Right double click: the object under the cursor.
  std::function<void(double x, double y)> rightDoubleClick;

  const QImage& picture() const { return picture_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  Navigator& navigator_;
  ViewGeometry& view_;
  QImage picture_;
};

}  // namespace orbisto
