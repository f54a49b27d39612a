// What the sound libraries under SDL are told before its audio starts, so that the program neither writes
// into HOME or the temporary folder nor prints.
#pragma once

// Sets what the user has not: each setting only where its variable is unset.
void PrepareSoundEnvironment();
