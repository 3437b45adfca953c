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

    // How many characters result fields have measured or laid out to paint since the program
    // started: what their work grows with, counted so that it can be checked to stay within
    // what a field shows, whatever the length of its text.
    static inline qint64 charactersHandled = 0;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    // How the field shows its text without the focus: `shown` drawn here (a beginning, an
    // ellipsis and the exponent, or as much of the text as can show), faded from `fadeFrom` to
    // the edge where the text is cut without an exponent.
    struct Cut {
        bool cut = false;
        QString shown;
        int fadeFrom = -1;
    };
    // What the cut was worked out from: it holds while these stay the same.
    struct Measured {
        QString text;
        QFont font;
        QRect line;
        bool operator==(const Measured&) const = default;
    };

    // The rectangle the text line takes, as QLineEdit lays it out.
    QRect TextLine() const;
    const Cut& CutOf();
    void UpdateToolTip();

    Measured measured_;
    Cut cut_;
};
