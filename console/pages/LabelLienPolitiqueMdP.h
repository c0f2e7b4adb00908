#pragma once

#include "CommunProduits/Affichage/Controles/Libelle.h"
#include "CommunProduits/Application/InformationApplication.h"

// The link "Comment renforcer la sécurité de mon compte ?" to the product's help page on making
// an account safer. A click hands the address to the desktop's opener, which never runs a
// program. Main thread.
class TLabelLienPolitiqueMdP : public TKzLabel {
 public:
  KZ_CLASSE(TLabelLienPolitiqueMdP, TKzLabel)
  TLabelLienPolitiqueMdP(TCleComposant ACle, TComponent* AOwner,
                         IInformationApplication& AInformationApplication);

  const String& GetLien() const { return FLien; }

  // Raises "Impossible de lancer %0:s (%1:d - %2:s)." when the opener does not start.
  void Click() override;

 private:
  String FLien;
};
