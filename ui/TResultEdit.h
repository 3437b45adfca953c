// A result field: a text field that, while it does not have the focus, shows a text too long
// for it as a cut result: from its beginning with the character the edge cuts fading out, or,
// with an exponent, its beginning, an ellipsis and the exponent ("9.99…E-5"), so that a cut
// result can never pass for a whole one. The text itself stays whole: it is what is copied,
// what the tooltip shows and what assistive technology reads.
#pragma once

#include <QLineEdit>

class TResultEdit : public QLineEdit {
    Q_OBJECT

  public:
    explicit TResultEdit(QWidget* parent = nullptr);

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    // The rectangle the text line takes, as QLineEdit lays it out.
    QRect TextLine() const;
    bool Fits() const;
    void UpdateToolTip();
};
