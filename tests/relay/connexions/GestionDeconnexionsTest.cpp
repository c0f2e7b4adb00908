#include "relay/connexions/GestionDeconnexions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CommunProduits/Communication/Interlocuteurs/AbonneInterlocuteur.h"
#include "CommunProduits/Communication/Interlocuteurs/Interlocuteur.h"

namespace {

using Lignes = std::vector<std::string>;

std::string Id(const TGUID& AId) { return AId.TexteUtf8().substr(1, 4); }

// The journal and the subscriber write one line per call into the same list.
class TJournalEssai final : public TImplemente<TObjetInterfacable, IJournalGestionDeconnexions> {
 public:
  explicit TJournalEssai(Lignes& ALignes) : TImplemente(true), FLignes(ALignes) {}
  void TracerDemarrerSurveillance(bool AServeur, const TGUID& AIdentifiant,
                                  const TGUID& AInterlocuteur, StringView ATexte) override {
    FLignes.push_back("démarrer " + std::to_string(AServeur) + " " + Id(AIdentifiant) + " " +
                      Id(AInterlocuteur) + " " + EnUtf8(ATexte));
  }
  void TracerArreterSurveillance(bool, const TGUID& AIdentifiant, const TGUID& AInterlocuteur,
                                 StringView) override {
    FLignes.push_back("arrêter " + Id(AIdentifiant) + " " + Id(AInterlocuteur));
  }
  void TracerSuppressionIdentifiantImage(const TGUID& AIdentifiant) override {
    FLignes.push_back("suppression " + Id(AIdentifiant));
  }
  void TracerNotification(const TGUID& AInterlocuteur) override {
    FLignes.push_back("notification " + Id(AInterlocuteur));
  }

 private:
  Lignes& FLignes;
};

class TAbonneEssai final : public TImplemente<TObjetInterfacable, IAbonneDeconnexions> {
 public:
  explicit TAbonneEssai(Lignes& ALignes) : TImplemente(true), FLignes(ALignes) {}
  void SurSuppressionIdentifiantImageClient(const TGUID& AIdInterlocuteur,
                                            const IPtr<IInterlocuteur>& AInterlocuteur) override {
    FLignes.push_back("déconnexion " + Id(AIdInterlocuteur) + " " +
                      Id(AInterlocuteur->GetIdentifiant()));
  }

 private:
  Lignes& FLignes;
};

class GestionDeconnexions : public testing::Test {
 protected:
  GestionDeconnexions() {
    Gestion->GetAbonnesDeconnexions()->Ajouter(IPtr<IInterface>(Abonne->CommeInterface()));
  }
  ~GestionDeconnexions() override {
    Gestion->Finaliser();
    for (const auto& i : {I1, I2}) i->Fermer();
  }

  static IPtr<TInterlocuteur> Interlocuteur() {
    return CreerReference<TInterlocuteur>(TypeOptionsInterlocuteur{.Roles = 4});
  }
  static IPtr<IInterlocuteur> I(const IPtr<TInterlocuteur>& A) {
    return IPtr<IInterlocuteur>(A.get());
  }
  // What an interlocutor tells its subscribers when it loses an image.
  static void Supprimer(const IPtr<TInterlocuteur>& AInterlocuteur, const TGUID& AImage) {
    AInterlocuteur->GetAbonnes()
        ->GetInvocateurDe<IAbonneInterlocuteur>()
        ->SurSuppressionIdentifiantImage(AImage);
  }
  static int Abonnes(const IPtr<TInterlocuteur>& AInterlocuteur) {
    return AInterlocuteur->GetAbonnes()->Nombre();
  }

  Lignes Journal;
  IPtr<TGestionDeconnexions> Gestion = CreerReference<TGestionDeconnexions>(
      CreerReference<IJournalGestionDeconnexions, TJournalEssai>(Journal));
  IPtr<TAbonneEssai> Abonne = CreerReference<TAbonneEssai>(Journal);
  IPtr<TInterlocuteur> I1 = Interlocuteur(), I2 = Interlocuteur();
  const TGUID A{"{AAAA0000-0000-0000-0000-000000000001}"};
  const TGUID B{"{BBBB0000-0000-0000-0000-000000000002}"};
};

}  // namespace

TEST_F(GestionDeconnexions, TwoStartsNeedTwoStops) {
  const int avant = Abonnes(I1);
  Gestion->DemarrerSurveillance(A, I(I1), u"création");
  Gestion->DemarrerSurveillance(A, I(I1), u"partage");
  EXPECT_EQ(Abonnes(I1), avant + 1) << "one subscription per interlocutor";
  Gestion->ArreterSurveillance(A, I1->GetIdentifiant(), u"");
  EXPECT_EQ(Abonnes(I1), avant + 1);
  Gestion->ArreterSurveillance(B, I1->GetIdentifiant(), u"");  // not watched for B: journalled only
  EXPECT_EQ(Abonnes(I1), avant + 1);
  Gestion->ArreterSurveillance(A, I1->GetIdentifiant(), u"");
  EXPECT_EQ(Abonnes(I1), avant);
  EXPECT_EQ(Journal.front(), "démarrer 0 AAAA " + Id(I1->GetIdentifiant()) + " création");
  EXPECT_EQ(Journal.size(), 5u);
}

TEST_F(GestionDeconnexions, ARemovedImageIsToldOncePerWatchingInterlocutor) {
  Gestion->DemarrerSurveillance(A, I(I1), u"");
  Gestion->DemarrerSurveillance(A, I(I2), u"");
  Gestion->DemarrerSurveillance(B, I(I2), u"");
  Journal.clear();
  Supprimer(I1, A);
  EXPECT_EQ(Journal, (Lignes{"suppression AAAA", "notification " + Id(I1->GetIdentifiant()),
                             "déconnexion AAAA " + Id(I1->GetIdentifiant()),
                             "notification " + Id(I2->GetIdentifiant()),
                             "déconnexion AAAA " + Id(I2->GetIdentifiant())}));
  Journal.clear();
  Supprimer(I1, TGUID{"{CCCC0000-0000-0000-0000-000000000003}"});
  EXPECT_EQ(Journal, Lignes{"suppression CCCC"}) << "nobody watches that one";
}

TEST_F(GestionDeconnexions, FinalisingLeavesEveryInterlocutor) {
  const int avant = Abonnes(I2);
  Gestion->DemarrerSurveillance(A, I(I1), u"");
  Gestion->DemarrerSurveillance(B, I(I2), u"");
  Gestion->Finaliser();
  EXPECT_EQ(Abonnes(I2), avant);
  Journal.clear();
  Supprimer(I2, B);
  EXPECT_TRUE(Journal.empty());
}
