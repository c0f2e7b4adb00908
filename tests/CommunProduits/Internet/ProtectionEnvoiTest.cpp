/*
 * Checks the guard that limits who receives mail sent from an account in certain domains. The
 * instantiator returns a guard or nothing depending on the account; the guard is then given the
 * mails and Autoriser gives the verdict. Outside recipients go to AutoriserAdresses, which a
 * subclass can override to decide, as the collecting class here does with a fixed answer.
 */
#include "CommunProduits/Internet/ProtectionEnvoi.h"

#include <gtest/gtest.h>

#include <memory>

#include "CommunProduits/Internet/CourrierHtml.h"
#include "CommunProduits/Serialisation/Json/RefJsonObject.h"

namespace {

class TProtectionCollecte : public TProtectionEnvoi {
 public:
  explicit TProtectionCollecte(bool AReponse) : TProtectionEnvoi(false), FReponse(AReponse) {}

  std::vector<std::vector<String>> Appels;

 protected:
  bool AutoriserAdresses(std::span<const String> AAdresses) override {
    // Copies the texts, since a span does not own them and Appels is read after the call has
    // ended.
    Appels.emplace_back(AAdresses.begin(), AAdresses.end());
    return FReponse;
  }

 private:
  bool FReponse;
};

TypeParametresSmtp ParametresCompte(StringView AAdresse) {
  TypeParametresSmtp parametres;
  TypeInfoExpediteurSmtp compte;
  compte.NomEtAdresse = {u"Support", AAdresse};
  parametres.ComptesExpediteur.AjouterInfoExpediteur(compte);
  return parametres;
}

// Two mails, each to a protected recipient and to ADestinataire, a copy in the second.
struct TLot {
  // The members are already built when this body runs, so the loop can use both mails although
  // they are declared further down.
  explicit TLot(const TypeNomEtAdresseEMail& ADestinataire) {
    for (auto* courrier : {&Premier, &Second}) {
      courrier->AjouterDestinataireDeGenre({u"Équipe", u"equipe@fr.morvane.invalid"},
                                           TypeGenreDestinataireEMail::gdeDirect);
      courrier->AjouterDestinataireDeGenre(
          ADestinataire, courrier == &Premier ? TypeGenreDestinataireEMail::gdeDirect
                                              : TypeGenreDestinataireEMail::gdeEnCopieCachee);
    }
  }
  TCourrierHtml Premier{u"A"};
  TCourrierHtml Second{u"B"};
  // Points into this same object, so a TLot must not be copied: the copy would list the mails of
  // the original.
  std::vector<TObjetMime*> Liste{&Premier, &Second};
};

}  // namespace

// Subdomains such as it.morvane.invalid count as inside. The comparison respects case, so
// MORVANE.invalid gets no guard, and neither does an empty address.
TEST(ProtectionEnvoi, CompteHorsDesDomainesSansProtection) {
  const auto instanciateur =
      CreerReference<IInstanciateurProtectionEnvoi, TInstanciateurProtectionEnvoi>();
  for (const char16_t* compte : {u"vie.scolaire@lycee.fr", u"support@MORVANE.invalid", u""})
    EXPECT_FALSE(instanciateur->Instancier(ParametresCompte(compte))) << EnUtf8(compte);
  for (const char16_t* compte :
       {u"support@morvane.invalid", u"x@it.morvane.invalid", u"x@morvane.invalid.ailleurs.fr"})
    EXPECT_TRUE(instanciateur->Instancier(ParametresCompte(compte))) << EnUtf8(compte);
}

TEST(ProtectionEnvoi, DestinatairesJugesSurLAdresse) {
  const struct {
    TypeNomEtAdresseEMail Destinataire;
    bool Interieur;
  } cas[] = {
      {{u"", u"dev@support.morvane.invalid"}, true},
      {{u"Nom", u"dev@morvane.invalid"}, true},
      {{u"", u"a@ailleurs.fr"}, false},
      {{u"x@morvane.invalid", u"a@ailleurs.fr"}, false},
      {{u"", u"a@morvane.invalid.ailleurs.fr"}, false},
      {{u"", u"a@MORVANE.INVALID"}, false},
      {{u"", u"\"x\"@morvane.invalid@ailleurs.fr"}, false},
      {{u"", u"a@de.morvane.invalid"}, false},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(EnUtf8(c.Destinataire.EnChaine()));
    TLot lot(c.Destinataire);
    const auto bloquante =
        CreerReference<IInstanciateurProtectionEnvoi, TInstanciateurProtectionEnvoi>()->Instancier(
            ParametresCompte(u"support@morvane.invalid"));
    // With no override to consult, this guard refuses as soon as one recipient is outside.
    bloquante->SetCourriers(lot.Liste);
    EXPECT_EQ(bloquante->Autoriser(), c.Interieur);

    for (const bool reponse : {false, true}) {
      // The raw pointer gives access to Appels, which the interface does not have.
      auto* protection = Creer<TProtectionCollecte>(reponse);
      const IPtr<IProtectionEnvoi> reference(protection);
      protection->SetCourriers(lot.Liste);
      // An inside recipient passes without the question being asked; for the others the collected
      // answer is the verdict.
      EXPECT_EQ(protection->Autoriser(), c.Interieur || reponse);
      if (c.Interieur)
        EXPECT_TRUE(protection->Appels.empty());
      else
        EXPECT_EQ(protection->Appels,
                  (std::vector<std::vector<String>>{{c.Destinataire.EnChaine()}}))
            << "passed once however many mails carry it";
    }
  }
}

// The list accepts any TObjetMime, so the type is discovered in Autoriser; SetCourriers takes the
// wrong element without complaint.
TEST(ProtectionEnvoi, ElementQuiNEstPasUnCourrier) {
  TObjetMime autre(u"text/plain", u"");
  std::vector<TObjetMime*> liste = {&autre};
  const auto protection = CreerReference<IProtectionEnvoi, TProtectionEnvoi>(true);
  protection->SetCourriers(liste);
  EXPECT_THROW(protection->Autoriser(), EInvalidCast);
}
