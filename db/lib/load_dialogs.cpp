// libTILMADB32.so asks its questions in its own dialogs: they are installed as the library is loaded,
// before the host or a model can call an operation that opens one.

#include "dialog_entry.h"

namespace {

[[maybe_unused]] const bool dialogsInstalled = (tilma::db::ui::installDialogs(), true);

} // namespace
