// Long texts against short ones in the Linux window, timed: the error box for a pasted
// 1,000,000-character word against the same length with spaces, and 20 repaints of a result
// field holding 100,000 digits against one holding a short result. The quickest of interleaved
// rounds of each; a ratio near 1 means the long text costs what the short one costs.
//
//   long_text_bench <rounds>      (DISPLAY: an X server)
#include <QDialog>
#include <QElapsedTimer>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <limits>

#include "Application.h"
#include "Unit38.h"

namespace {

double Milliseconds(const std::function<void()>& work) {
    QElapsedTimer timer;
    timer.start();
    work();
    return double(timer.nsecsElapsed()) / 1e6;
}

// The quickest of `rounds` of each, run in turns so that a busy moment hits both alike.
std::pair<double, double> Quickest(int rounds, const std::function<double()>& a,
                                   const std::function<double()>& b) {
    double first = std::numeric_limits<double>::infinity(), second = first;
    for (int round = 0; round < rounds; ++round) {
        first = std::min(first, a());
        second = std::min(second, b());
    }
    return {first, second};
}

}  // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    TApplication app(argc, argv);
    TForm38 window;
    Form38 = &window;
    window.show();
    while (!window.windowHandle() || !window.windowHandle()->isExposed())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);

    // Each box is closed once it is on the screen.
    QTimer closer;
    closer.setInterval(1);
    QObject::connect(&closer, &QTimer::timeout, [] {
        auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (box && box->windowHandle() && box->windowHandle()->isExposed()) box->accept();
    });
    closer.start();
    const auto box = [&](const QString& pasted) {
        window.Edit4->setText(pasted);
        window.Edit5->setText(QStringLiteral("1"));
        return Milliseconds([&] { window.Button1->click(); });
    };
    QString spaced(1000000, QLatin1Char('x'));
    for (qsizetype k = 7; k < spaced.size(); k += 8) spaced[k] = QLatin1Char(' ');
    const auto [word, withSpaces] = Quickest(
        std::max(1, rounds / 2), [&] { return box(QString(1000000, QLatin1Char('x'))); },
        [&] { return box(spaced); });
    std::printf(
        "Error box, quickest of %d rounds: a 1,000,000-character word %.0f ms, with "
        "spaces %.0f ms, ratio %.2f\n",
        std::max(1, rounds / 2), word, withSpaces, word / withSpaces);

    window.Edit1->setFocus();
    const auto repaints = [&](const QString& text) {
        window.Edit6->setText(text);
        window.Edit6->repaint();
        return Milliseconds([&] {
            for (int k = 0; k < 20; ++k) window.Edit6->repaint();
        });
    };
    const auto [longResult, shortResult] = Quickest(
        rounds, [&] { return repaints(QString(100000, QLatin1Char('7'))); },
        [&] { return repaints(QStringLiteral("1.47350001335144")); });
    std::printf(
        "Result field, quickest of %d rounds: 20 repaints of 100,000 digits %.1f ms, of "
        "a short result %.1f ms, ratio %.2f\n",
        rounds, longResult, shortResult, longResult / shortResult);
    return 0;
}
