/*
 * Checks the recipients of printed letters: which fields count for equality, the default values,
 * their order in a list and when an SMS can be sent. A small subclass of TDestinataire supplies
 * the dialling code and number, and leaves the rest to fixed answers or to the base class.
 * Equality matters beyond its own test, because the list's Contient finds a recipient by value.
 */
#include "CommunProduits/Affichage/Impression/Destinataires.h"

#include <gtest/gtest.h>

#include "CommunProduits/Objets/Conteneurs/TypeListe.h"

namespace {

// A recipient whose SMS numbers are given.
class TDestinataireSMS final : public TDestinataire {
 public:
  TDestinataireSMS(String AIndicatif, String ANumero)
      : FIndicatif(std::move(AIndicatif)), FNumero(std::move(ANumero)) {}

  String EMail() const override { return {}; }
  String TelSMSIndicatif() const override { return FIndicatif; }
  String TelSMSNumero() const override { return FNumero; }
  // Fixed to true, so only the dialling code and the number differ between the SMS cases.
  bool AccepteSMS() const override { return true; }
  String Nom() const override { return u"Durand"; }
  void DeterminerEtablissementLie() override {}
  int32_t GenreDestinataireMessageConverti() const override { return 0; }
  int32_t GenreIndividuConverti() const override { return 0; }
  String StrGenreDestinataire() const override { return {}; }

 private:
  String FIndicatif;
  String FNumero;
};

// Two calls with the same name give equal recipients, since every other field is the same. The
// list test relies on this to look one up.
TypeDestinataireImpressionCourrier DestinataireNomme(StringView ANom) {
  TypeDestinataireImpressionCourrier destinataire;
  destinataire.FNom = ANom;
  destinataire.FNumeroRessource = 12;
  return destinataire;
}

TEST(Destinataires, EqualWhoeverTheirPostalFieldsOrOwnKindWording) {
  TypeDestinataireImpressionCourrier a = DestinataireNomme(u"Durand");
  TypeDestinataireImpressionCourrier b = a;
  // These three fields are left out of the comparison: b differs from a in each of them and must
  // still be equal.
  b.FStrGenreDestinataireCustom = u"Tuteur";
  b.FChampsMaileva.Ville = u"Lyon";
  b.FInfoSourceImprimable.NumeroEleve = 4;
  EXPECT_EQ(a, b);

  const TDestinataireSMS publipostage(u"33", u"612345678");
  // The unary plus turns each lambda into a plain function pointer. Without it the three would
  // have different types and could not share one list. Each change is applied to a fresh copy, so
  // a single field accounts for each inequality.
  for (auto changer : {+[](TypeDestinataireImpressionCourrier& A) { A.FNom = u"Martin"; },
                       +[](TypeDestinataireImpressionCourrier& A) { A.FEnvoyeParMail = true; },
                       +[](TypeDestinataireImpressionCourrier& A) { A.FNumeroSupport = 1; }}) {
    TypeDestinataireImpressionCourrier c = a;
    changer(c);
    EXPECT_NE(a, c);
  }
  TypeDestinataireImpressionCourrier d = a;
  // The original holds null here, so the linked recipient counts in the comparison too.
  d.FDestinatairePublipostage = &publipostage;
  EXPECT_NE(a, d);
}

TEST(Destinataires, TheEmptyRecipientIsZeroedWithKindMinusOne) {
  const TypeDestinataireImpressionCourrier vide;
  EXPECT_EQ(vide.FGenreIndividu, -1);
  EXPECT_FALSE(vide.FChampsMaileva.RectoVerso);
  EXPECT_FALSE(vide.FChampsMaileva.AjusterAffranchissement);
  EXPECT_EQ(vide.FChampsMaileva.Affranchissement,
            TypeAffranchissementMailevaMorvane::AMKZ_LETTRE_GRAND_COMPTE);
  EXPECT_EQ(vide.FDestinatairePublipostage, nullptr);
}

TEST(Destinataires, AListOfSeveralRecipientsKeepsThemInOrder) {
  TypeListe<TypeDestinataireImpressionCourrier> liste;
  for (StringView nom : {u"Martin", u"Durand", u"Petit"}) liste.Ajouter(DestinataireNomme(nom));
  ASSERT_EQ(liste.Nombre, 3);
  // Sorted by name, Durand would come first and Martin second; finding Durand at position 1 proves
  // that the order of arrival is kept.
  EXPECT_EQ(liste.GetItem(1).FNom, u"Durand");
  EXPECT_TRUE(liste.NonTriee);
  EXPECT_TRUE(liste.Contient(DestinataireNomme(u"Petit")));
}

TEST(Destinataires, SMSNeedsADiallingCodeAndANumberOtherThanZero) {
  struct TCas {
    const char16_t* Indicatif;
    const char16_t* Numero;
    bool Valide;
  };
  // Spaces inside a number do no harm. A code of "+ " has no digit and counts as missing, and a
  // number made only of zeros is refused like an empty one.
  for (const TCas& cas :
       {TCas{u"33", u"06 12 34 56 78", true}, TCas{u"", u"0612345678", false},
        TCas{u"+ ", u"0612345678", false}, TCas{u"33", u"00 00", false}, TCas{u"33", u"", false}}) {
    const TDestinataireSMS destinataire(cas.Indicatif, cas.Numero);
    EXPECT_EQ(destinataire.SMSValide(), cas.Valide)
        << EnUtf8(cas.Indicatif) << " " << EnUtf8(cas.Numero);
  }
}

TEST(Destinataires, TheBaseRefusesNobodyAndHasNoTarget) {
  TDestinataireSMS destinataire(u"33", u"612345678");
  // Starts with two entries so that the empty list afterwards proves that the call clears it. The
  // target details below are filled in beforehand for the same reason.
  std::vector<TypeRefusDestinataire> raisons(2);
  EXPECT_FALSE(destinataire.EstDestinataireRefuse(7, raisons));
  EXPECT_TRUE(raisons.empty());
  TDestinataire::TypeInfosCible infos{u"Durand", u"3A", 4};
  EXPECT_FALSE(destinataire.TryGetInfosCible(infos));
  EXPECT_TRUE(infos.NomCible.empty() && infos.NomClasseCible.empty());
  EXPECT_EQ(infos.NumeroEleveCible, 0u);
  EXPECT_TRUE(destinataire.AccepteLettre() && destinataire.AccepteEmail());
}

}  // namespace
