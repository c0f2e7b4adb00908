#pragma once

#include "CommunProduits/Internet/InterfacesStockageParametresInternet.h"

// The mail-sending parameters asked of the user when they are missing, or when the refresh of the
// OAuth tokens failed, before a mail is sent. Main thread.

// "Aucun compte expediteur d'e-mail ne vous est affecté" and why creating one is not allowed: a
// silent abort.
class EAbortCreationCompteImpossible : public EAbort {
 public:
  EAbortCreationCompteImpossible();
};

class TDemandeParametresInternet {
 public:
  // The store's editor on its current SMTP parameters (options: bit 1 hides the copy option, bit
  // 0 from bit 1 of the store's options); validated, the parameters are written back and the
  // answer is true. False without an editor.
  static bool EditerParametres(IStockageParametresInternet& AStockage,
                               bool AMasquerCopieSauvegardeMail, const IPtr<IInterface>& ATraceur);
};

// The store registered with the application; null when AOptionnel and there is none, else raises.
IPtr<IStockageParametresInternet> GetStockageParametresInternet(bool AOptionnel);

// Before a mail is sent: incomplete parameters, or a failed token refresh, open the editor; the
// user's cancel raises a silent EAbort whose message is the reason. The sending method of the
// parameters then in force (null when no constructor accepts them).
IPtr<IMethodeEnvoiEMail> VerifierParametresEnvoiEMail();
