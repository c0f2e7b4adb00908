#pragma once

#include "CommunProduits/Internet/InterfacesEMail.h"
#include "CommunProduits/Objets/Modele/ObjetInterfacable.h"

// Turns composed HTML mails into SMTP records for the account in use, all dated alike.
class TConvertisseurEMail : public TImplemente<TObjetInterfacable, IConvertisseurEMail> {
 public:
  KZ_CLASSE(TConvertisseurEMail, TObjetInterfacable)
  explicit TConvertisseurEMail(const TypeParametresSmtp& AParametresSmtp)
      : TImplemente(true), FParametresSmtp(AParametresSmtp) {}

  // With an AExpediteur address, the mail goes out for that person through the account: the
  // account's address becomes the reply-to address. AInhiberCopieCourrier is not used. An
  // element that is not a TCourrierHtml raises EInvalidCast.
  TypeCourriersSmtp Convertir(TypeListeCourriers ACourriers,
                              const TypeNomEtAdresseEMail& AExpediteur,
                              bool AInhiberCopieCourrier) override;

 private:
  TypeParametresSmtp FParametresSmtp;
};

class TInstanciateurConvertisseurStandard
    : public TImplemente<TObjetInterfacable, IInstanciateurConvertisseurEMail> {
 public:
  KZ_CLASSE(TInstanciateurConvertisseurStandard, TObjetInterfacable)
  TInstanciateurConvertisseurStandard() : TImplemente(true) {}

  IPtr<IConvertisseurEMail> Instancier(const TypeParametresSmtp& AParametres) override {
    return CreerReference<IConvertisseurEMail, TConvertisseurEMail>(AParametres);
  }
};
