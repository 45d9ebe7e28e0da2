// The dialogs behind the library's sessions: each builds its dialog over the host's main window,
// centres it on the screen and waits for the user.

#include "dialog_entry.h"

#include "block_dialog.h"
#include "custom_dialog.h"
#include "dialog_support.h"
#include "event_dialog.h"
#include "question_dialog.h"

#include "TILMADB32.h"

#include "tilma/platform/guarded.h"

namespace tilma::db::ui {

namespace {

void run(QDialog& dialog) {
    dialog.adjustSize();
    centreOnScreen(&dialog);
    dialog.exec();
}

// The views are called from inside the library: nothing may be thrown back into it.
template <typename Show> void guardedView(Show show) {
    platform::guarded(0, [&] {
        if (canShowDialogs())
            show();
        return 0;
    });
}

void showQuestions(TDB_QuestionSession* handle) {
    guardedView([handle] {
        const client::Questions session(handle);
        if (session.level() == 3) {
            BlockDialog dialog(session, mainWindow());
            run(dialog);
        } else {
            QuestionDialog dialog(session, mainWindow());
            run(dialog);
        }
    });
}

void showTable(TDB_TableSession* handle) {
    guardedView([handle] {
        CustomDialog dialog(client::Table(handle), mainWindow());
        run(dialog);
    });
}

void showEvents(TDB_EventSession* handle) {
    guardedView([handle] {
        EventDialog dialog(client::Events(handle), mainWindow());
        run(dialog);
    });
}

} // namespace

void installDialogs() {
    TDB_RegisterDialogs(showQuestions, showTable, showEvents);
}

void uninstallDialogs() {
    TDB_RegisterDialogs(nullptr, nullptr, nullptr);
}

} // namespace tilma::db::ui
