/*
 * Checks a label's hint, its link behaviour and the colours of its styles. The fixture puts one
 * label on a shown form and replaces the URL opener with a function that records addresses, so a
 * click opens no browser. Tests drive the label by sending it the messages it would get from the
 * mouse or the hint system, then read its font, colours and the recorded addresses.
 */
#include "CommunProduits/Affichage/Controles/Libelle.h"

#include <gtest/gtest.h>

#include <vector>

#include "CommunProduits/Affichage/Dessin/JeuxCouleurs.h"
#include "CommunProduits/Affichage/Plateforme/Application.h"
#include "tests/Support/Affichage/BoucleFichesEssai.h"

namespace {

class Libelle : public TBoucleFichesEssai {
 protected:
  Libelle() {
    Application()->CreateForm(FFiche);
    FFiche->SetBounds(100, 100, 400, 200);
    FFiche->Show();
    FLibelle = CreerComposant<TKzLabel>(FFiche);
    FLibelle->SetParent(FFiche);
    FLibelle->SetBounds(10, 10, 100, 20);
    DefinirOuvreurUrlLibelles([this](StringView AUrl) { FOuvertes.emplace_back(AUrl); });
  }
  // The opener captures this fixture and is set globally, so it must be removed before the fixture
  // goes; a later click would otherwise write into a destroyed list.
  ~Libelle() override { DefinirOuvreurUrlLibelles(nullptr); }

  // Sends the label the message that precedes a hint and returns the text it leaves. An empty
  // result means that no hint is to be shown.
  String Indication() {
    THintInfo info;
    info.HintStr = FLibelle->GetHint();
    FLibelle->Perform(CM_HINTSHOW, 0, reinterpret_cast<LPARAM>(&info));
    return info.HintStr;
  }

  TForm* FFiche = nullptr;
  TKzLabel* FLibelle = nullptr;
  std::vector<String> FOuvertes;
};

TEST_F(Libelle, LIndicationNeMontreLeLibelleQueSIlNeTientPas) {
  // Without this the label would size itself to its caption, and the widths set below would not
  // decide whether the text fits.
  FLibelle->SetAutoSize(false);
  FLibelle->SetCaption(u"Lundi & mardi");
  EXPECT_EQ(FLibelle->GetHint(), u"Lundi & mardi");
  FLibelle->SetWidth(300);
  EXPECT_EQ(Indication(), u"");
  FLibelle->SetWidth(20);
  EXPECT_EQ(Indication(), u"Lundi & mardi");

  FLibelle->SetHint(u"Les deux jours");
  FLibelle->SetCaption(u"Jeudi");
  EXPECT_EQ(FLibelle->GetHint(), u"Les deux jours");
  FLibelle->SetWidth(300);
  EXPECT_EQ(Indication(), u"Les deux jours");
  EXPECT_FALSE(FLibelle->ShowAccelChar);
}

TEST_F(Libelle, LesLiensSeSoulignentAuSurvolEtOuvrentLeurAdresse) {
  FLibelle->SetLblStyle(lHyperText);
  EXPECT_FALSE(FLibelle->GetFont()->GetStyle() & fsUnderline);
  FLibelle->Perform(CM_MOUSEENTER);
  EXPECT_TRUE(FLibelle->GetFont()->GetStyle() & fsUnderline);
  FLibelle->Perform(CM_MOUSELEAVE);
  EXPECT_FALSE(FLibelle->GetFont()->GetStyle() & fsUnderline);
  // With no address set, a click in the link style opens nothing.
  FLibelle->Click();
  EXPECT_TRUE(FOuvertes.empty());
  FLibelle->Url = u"https://exemple.fr/aide";
  FLibelle->Click();
  EXPECT_EQ(FOuvertes, std::vector<String>{u"https://exemple.fr/aide"});

  FLibelle->SetLblStyle(lBaseConnaissance);
  EXPECT_TRUE(FLibelle->GetFont()->GetStyle() & fsUnderline);
  EXPECT_TRUE(FLibelle->Transparent);
  FLibelle->Perform(CM_MOUSEENTER);
  EXPECT_FALSE(FLibelle->Transparent);
  EXPECT_EQ(FLibelle->GetColor(), GetCouleurCadre());
  FLibelle->Perform(CM_MOUSELEAVE);
  EXPECT_TRUE(FLibelle->Transparent);
}

TEST_F(Libelle, LesCouleursDesStylesDesactives) {
  FLibelle->SetEnabled(false);
  EXPECT_EQ(FLibelle->GetFont()->GetColor(), GetCouleurTexte(true));
  FLibelle->AppliquerStyle(false);
  EXPECT_EQ(FLibelle->GetFont()->GetColor(), GetCouleurTexte(false));
  FLibelle->SetLblStyle(lDark);
  EXPECT_EQ(FLibelle->GetFont()->GetColor(), GetCouleurTexte(true));
  EXPECT_FALSE(FLibelle->Transparent);
  FLibelle->SetLblStyle(lWarning);
  EXPECT_EQ(FLibelle->GetFont()->GetColor(), GetCouleurRouge(false));
  // Compared as a whole, so an underline left over from another style would fail.
  EXPECT_EQ(FLibelle->GetFont()->GetStyle(), fsBold | fsItalic);
}

}  // namespace
