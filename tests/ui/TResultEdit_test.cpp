// Result fields: a cut result shows that it is cut, stays whole, and costs what a short one costs.
#include <QAccessible>

#include "MainWindowTest.h"
#include "TResultEdit.h"
#include "worked_examples.h"

class ResultFieldTest : public MainWindowTest {
    Q_OBJECT

  private Q_SLOTS:
    void cutResultsShowTheirEndAndStayWhole_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QStringList>("inputs");
        QTest::addColumn<QString>("result");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QString>("end");  // what must show at the right; empty when it fits
        QTest::newRow("small") << "Button9" << QStringList{"Edit1", "9.99999974737875E-6"}
                               << "Edit2"
                               << "9.99999974737875E-5" << QString::fromUtf8("…E-5");
        QTest::newRow("large") << "Button1" << QStringList{"Edit4", "1e38", "Edit5", "1e38"}
                               << "Edit6"
                               << "3.00000000549776E38" << QString::fromUtf8("…E38");
        QTest::newRow("fits") << "Button2" << QStringList{"Edit7", "1", "Edit8", "1"} << "Edit9"
                              << "101"
                              << "";
    }

    void cutResultsShowTheirEndAndStayWhole() {
        QFETCH(QString, button);
        QFETCH(QStringList, inputs);
        QFETCH(QString, result);
        QFETCH(QString, expected);
        QFETCH(QString, end);
        for (int k = 0; k < inputs.size(); k += 2) Type(Field(inputs[k]), inputs[k + 1]);
        QTest::mouseClick(Button(button), Qt::LeftButton);
        QLineEdit* field = Field(result);
        QVERIFY(!field->hasFocus());
        // The text is whole: copied, read by assistive technology, shown as tooltip when cut.
        QCOMPARE(field->text(), expected);
        QCOMPARE(QAccessible::queryAccessibleInterface(field)->text(QAccessible::Value), expected);
        QCOMPARE(field->toolTip().contains(expected), !end.isEmpty());

        // What shows is what a stock field shows for the beginning of the text, an ellipsis
        // and a piece of its end: find that text among all such cuts.
        // Inside the frame, whose rounded corners show the window behind.
        const QRect inside = field->rect().adjusted(3, 3, -3, -3);
        const QImage shown = field->grab(inside).toImage().convertToFormat(QImage::Format_RGB32);
        QLineEdit stock;
        stock.setFont(field->font());
        stock.setPalette(field->palette());
        stock.resize(field->size());
        auto looksLike = [&](const QString& text) {
            stock.setText(text);
            stock.setCursorPosition(0);
            return stock.grab(inside).toImage().convertToFormat(QImage::Format_RGB32) == shown;
        };
        if (end.isEmpty()) {
            QVERIFY(looksLike(expected));
            return;
        }
        QString match;
        for (int head = 1; head < expected.size() && match.isEmpty(); ++head) {
            for (int tail = 0; head + tail < expected.size(); ++tail) {
                const QString cut = expected.left(head) + QChar(0x2026) + expected.right(tail);
                if (looksLike(cut)) {
                    match = cut;
                    break;
                }
            }
        }
        QVERIFY2(match.endsWith(end), qPrintable("shows " + match));
        // At least one digit before the ellipsis, and a digit right before it: never "9.…".
        const qsizetype ellipsis = match.indexOf(QChar(0x2026));
        QVERIFY2(ellipsis >= 1 && match[ellipsis - 1].isDigit(), qPrintable("shows " + match));

        // With the focus, the field is a plain field for editing.
        field->setFocus();
        QTRY_VERIFY_WITH_TIMEOUT(field->hasFocus(), kPatienceMs);
        field->setCursorPosition(0);
        QVERIFY(!field->grab().toImage().isNull());
    }

    // A cut result without an exponent shows every leading digit a plain field of its width
    // shows, and that it is cut: the character the edge cuts fades out.
    void cutResultsShowEveryDigitAPlainFieldShows_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QStringList>("inputs");
        QTest::addColumn<QString>("result");
        // The worked examples' results, and one that is longer.
        for (const WorkedExample& example : kWorkedExamples) {
            QStringList inputs;
            for (const FieldAndText& typed : example.typed)
                inputs << Q(typed.field) << Q(typed.text);
            QTest::newRow(std::string(example.button).c_str())
                << Q(example.button) << inputs << Q(example.result.field);
        }
        QTest::newRow("long digits")
            << "Button4" << QStringList{"Edit13", "1.47", "Edit14", "0"} << "Edit15";
    }

    void cutResultsShowEveryDigitAPlainFieldShows() {
        QFETCH(QString, button);
        QFETCH(QStringList, inputs);
        QFETCH(QString, result);
        for (int k = 0; k < inputs.size(); k += 2) Type(Field(inputs[k]), inputs[k + 1]);
        QTest::mouseClick(Button(button), Qt::LeftButton);
        QLineEdit* field = Field(result);
        const QString text = field->text();
        QVERIFY(!text.isEmpty());
        const QRect inside = field->rect().adjusted(3, 3, -3, -3);
        const QImage shown = field->grab(inside).toImage().convertToFormat(QImage::Format_RGB32);
        const QImage stock = Stock(field, text, inside);
        // The columns in which the stock field shows its whole characters.
        const QFontMetrics metrics = field->fontMetrics();
        const int room = field->width() - 2 * 2 - 2 * 2;  // Qt's frame and text margin
        int whole = 0;
        while (whole < text.size() && metrics.horizontalAdvance(text.left(whole + 1)) <= room)
            ++whole;
        if (whole == text.size()) {
            QCOMPARE(shown, stock);  // fits: a plain field
            return;
        }
        // Every whole character but the last shows as the stock field shows it; the last may
        // fade where the edge falls between two characters.
        const int wholeColumns = metrics.horizontalAdvance(text.left(whole - 1));
        QVERIFY2(wholeColumns > 0 && wholeColumns < inside.width(), qPrintable(text));
        QCOMPARE(shown.copy(0, 0, wholeColumns, shown.height()),
                 stock.copy(0, 0, wholeColumns, stock.height()));
        QVERIFY2(shown != stock, "the cut does not show");
    }

    // Whatever the field's width, a cut result shows that it is cut, also where the edge falls
    // just between two characters and no character is cut in two: at every width from one that
    // shows three characters to one that nearly shows them all, it differs from a stock field.
    void cutResultsShowTheCutAtEveryWidth() {
        TResultEdit field;
        field.setFont(w->Edit21->font());
        field.setText(QStringLiteral("1.47350001335144"));
        field.setCursorPosition(0);  // from its beginning, as a result shows without the focus
        const QFontMetrics metrics = field.fontMetrics();
        // Widths from a few characters up to one where the text misses fitting by a pixel or
        // two (Qt's frame and text margins take at least 6 pixels).
        for (int width = metrics.horizontalAdvance(QStringLiteral("1.4")) + 8;
             width < metrics.horizontalAdvance(field.text()) + 5; ++width) {
            field.resize(width, w->Edit21->height());
            const QRect inside = field.rect().adjusted(3, 3, -3, -3);
            const QImage shown = field.grab(inside).toImage().convertToFormat(QImage::Format_RGB32);
            QVERIFY2(shown != Stock(&field, field.text(), inside),
                     qPrintable(QStringLiteral("%1 pixels wide").arg(width)));
        }
    }

    // A cut result measures no more of its text than can show, and keeps what it measured: a
    // 100,000-character result takes the work of one just too long for its field, counted in
    // the characters the field measures and lays out (make bench times both).
    void aLongResultTakesTheWorkOfAShortOne() {
        QLineEdit* field = Field(QStringLiteral("Edit6"));
        QVERIFY(!field->hasFocus());
        struct Work {
            qint64 shown, repainted;  // for the text to show, then for 20 repaints of it
        };
        const auto work = [&](const QString& text) {
            const qint64 start = TResultEdit::charactersHandled;
            field->setText(text);
            field->setCursorPosition(0);
            field->repaint();
            const qint64 shown = TResultEdit::charactersHandled;
            for (int k = 0; k < 20; ++k) field->repaint();
            return Work{shown - start, TResultEdit::charactersHandled - shown};
        };
        // No glyph is narrower than a pixel: a repaint needs no more characters than the field
        // is pixels wide.
        const qint64 perRepaint = field->width();
        for (const QString& end : {QString(), QStringLiteral("E-5")}) {
            const Work justTooLong = work(QString(100, QLatin1Char('7')) + end);
            const Work veryLong = work(QString(100000, QLatin1Char('7')) + end);
            const QString figures =
                QStringLiteral(
                    "characters handled for 100,000 digits%1: %2 to show, %3 for 20 "
                    "repaints; for 100: %4 and %5")
                    .arg(end)
                    .arg(veryLong.shown)
                    .arg(veryLong.repainted)
                    .arg(justTooLong.shown)
                    .arg(justTooLong.repainted);
            qInfo("%s", qPrintable(figures));
            QVERIFY2(veryLong.shown <= 2 * justTooLong.shown + perRepaint, qPrintable(figures));
            QVERIFY2(veryLong.repainted <= 20 * perRepaint, qPrintable(figures));
        }
    }
};

HALVEX_WINDOW_TEST_MAIN(ResultFieldTest)
#include "TResultEdit_test.moc"
