#pragma once

#include <QValidator>

#include "users/user_table.h"

namespace panlink {

// Refuses characters the stored user table cannot hold, so a typed password or name is stored as typed.
class StorableTextValidator : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& input, int&) const override {
        return users::isStorableText(input.toStdString()) ? Acceptable : Invalid;
    }
};

}  // namespace panlink
