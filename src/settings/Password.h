#pragma once

#include "settings/SettingsState.h"

#include <QString>

// The protected-mode password is kept only as an Argon2id PHC string (salted, one-way). The typed
// text is hashed and then wiped; nothing holds on to it.
namespace lullet {

// SettingsState::Password becomes the stored form of `typed`, with a fresh random salt. An empty
// text gets a stored form like any other. Fails with RuntimeError 7 when the hash cannot get its
// memory.
void SetPassword(SettingsState& state, const QString& typed);

// True when `typed` is the password SettingsState::Password was made from; with no password stored,
// true exactly for an empty text.
bool PasswordMatches(const SettingsState& state, const QString& typed);

// True when `text` is an Argon2id PHC string that can be verified, as opposed to a password that an
// older settings file held in plain form.
bool IsStoredPassword(const QString& text);

// True when checking a password against the stored form `text` costs no more than a few times what
// SetPassword's own hashes cost: at most 256 MiB of memory, 8 passes, memory times passes at most
// four times SetPassword's (64 MiB, 2 passes), and 1 to 4 lanes. A hand-edited settings file could
// otherwise make every password check take seconds and eat the memory.
bool StoredPasswordCostIsBounded(const QString& text);

}  // namespace lullet
