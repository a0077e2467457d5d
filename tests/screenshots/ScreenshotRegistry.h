#pragma once
// Each window adds itself to the screenshots program with one registration:
//
//     static natalium::shots::Registration reg("TEditForm", [](const QString& languageCode) {
//         ... build and fill the window for languageCode ("ENU" or "NLD") ...
//         return std::unique_ptr<QWidget>(window);
//     });
//
// The program shows the widget offscreen, lets it paint and saves
// <out>/<WindowClass>-en.png and <WindowClass>-nl.png, then does the same under a dark desktop
// style (<WindowClass>-en-dark.png, -nl-dark.png). The window is made anew for each picture, after
// the application palette of the style is set. The checks of the program build the windows the
// same way.
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

namespace natalium::shots {

using MakeWindow = std::function<std::unique_ptr<QWidget>(const QString& languageCode)>;

struct Entry {
    QString windowClass;
    MakeWindow make;
};

std::vector<Entry>& Entries();

struct Registration {
    Registration(const QString& windowClass, MakeWindow make)
    {
        Entries().push_back({windowClass, std::move(make)});
    }
};

} // namespace natalium::shots
