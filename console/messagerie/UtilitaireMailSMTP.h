#pragma once

// Before the console sends mail. Main thread.
class TUtilitaireMailSMTP {
 public:
  // True when sending may go on: mail goes through the server, or the station's parameters are
  // complete, at once or once the user has completed them in the parameters' editor, reopened
  // while they stay incomplete. False when the user cancels the editor, or when a consultation
  // user without any sender account may not create one (that message shown).
  static bool VerificationParamSMTP();
};
