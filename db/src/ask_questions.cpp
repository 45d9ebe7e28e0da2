#include "ask_questions.h"

namespace tilma::db {

// This build has no question dialog: every request answers as a cancelled dialog, so callers see
// that nothing was stored.
int askQuestions(const QuestionRequest&) {
    return 0;
}

} // namespace tilma::db
