/*
 * Checks the dialog that edits one property value, by calling EditerValeurPropriete and playing
 * the user while that call is still running. Saisir queues the steps first, because the call
 * returns only once the dialog has closed; it then hands back the accepted flag while the value
 * itself is rewritten in place. Most cases sit in a table that pairs a starting value and a user
 * action with what the control shows, the flag and the final value. Separate tests take the kinds
 * that need another control, open no dialog, or concern size and position.
 */
#include "console/outils/FrameSaisieDiverse.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "CommunProduits/Affichage/Controles/AidesFiches.h"
#include "CommunProduits/Affichage/Dialogues/BoiteDeDialogue.h"
#include "tests/Support/Affichage/ClavierEssai.h"
#include "tests/console/coquille/FichesConsoleEssai.h"

namespace {

// Names are numbered from 0, so Noms(3) gives "Valeur 0", "Valeur 1" and "Valeur 2"; a count of 0
// gives an empty list.
TypeListe<String> Noms(int32_t ANombre, const char* APrefixe = "Valeur") {
  TypeListe<String> noms;
  for (int32_t i = 0; i < ANombre; ++i)
    noms.Ajouter(DepuisUtf8(APrefixe + std::string(" ") + std::to_string(i)));
  return noms;
}

// Member m is bit m % 8 of byte m / 8, lowest bit first: 40 sets bit 0 of byte 5 and 200 sets bit
// 0 of byte 25. The range is not checked, so a member must fit in the array.
TypeByteSet Ensemble(std::initializer_list<int> AMembres) {
  TypeByteSet octets{};
  for (const int membre : AMembres)
    octets[static_cast<size_t>(membre / 8)] |= static_cast<uint8_t>(1u << (membre % 8));
  return octets;
}

using TypeAction = std::function<void(TFrameDeSaisieDiverse&, TKzBoiteDeDialogueGenerale&)>;

class SaisieDiverse : public TFichesConsoleEssai {
 protected:
  // The dialog over AValeur; AAction plays the user once it is shown, with an optional grab.
  bool Saisir(TValeurPropriete& AValeur, const TypeListe<String>& ANoms, int32_t AMinEnum,
              const TypeAction& AAction, const std::string& ACapture = {},
              TControl* AControle = nullptr) {
    // The step that acts is queued third, behind two empty ones, so it is not the first thing to
    // run once the dialog's loop starts.
    Plus([] {});
    Plus([] {});
    // Capturing by reference holds because the step runs inside the EditerValeurPropriete call
    // below, while the arguments of Saisir are still alive.
    Plus([&] {
      auto* boite = FicheOuverte<TKzBoiteDeDialogueGenerale>();
      // A failed ASSERT leaves only this step, not Saisir, whose own checks after the call still
      // run.
      ASSERT_NE(boite, nullptr);
      auto* frame = dynamic_cast<TFrameDeSaisieDiverse*>(boite->GetControle());
      ASSERT_NE(frame, nullptr);
      // The picture is taken before the action, so it shows the dialog as it opened.
      if (!ACapture.empty()) Capturer(*boite, ACapture, 96);
      AAction(*frame, *boite);
      // A refusal or a key that closed nothing: the test ends the dialog.
      if (FicheOuverte<TKzBoiteDeDialogueGenerale>() && boite->BoutonPresse == KzBAucun)
        boite->GetBouton(KzBCancel)->Click();
    });
    const bool accepte =
        EditerValeurPropriete(AValeur, u"Modification de X (Type)", AControle, ANoms, AMinEnum);
    // These two checks require that the queued steps were used up and that no dialog outlives the
    // call, so one case cannot disturb the next.
    EXPECT_TRUE(EtapesFinies());
    EXPECT_EQ(FicheOuverte<TKzBoiteDeDialogueGenerale>(), nullptr);
    return accepte;
  }

  static void Ok(TKzBoiteDeDialogueGenerale& ABoite) { ABoite.GetBouton(KzBOK)->Click(); }
};

}  // namespace

TEST_F(SaisieDiverse, EachKindShowsItsControlAndWritesWhatWasEnteredOrRefuses) {
  // An index of -1 leaves the combo without a choice, which OK must then refuse.
  const auto choisir = [](int32_t AIndex) {
    return [AIndex](TFrameDeSaisieDiverse& AFrame, TKzBoiteDeDialogueGenerale& ABoite) {
      AFrame.ComboSaisie->SetItemIndex(AIndex);
      Ok(ABoite);
    };
  };
  // The integer rows probe the limits: 4000000000 fits only an unsigned 32-bit value, and
  // 9223372036854775808 is one above the largest signed 64-bit value, so it is refused and the 5
  // stays.
  const auto taper = [](const char* ATexte, bool AEntree) {
    return [=](TFrameDeSaisieDiverse& AFrame, TKzBoiteDeDialogueGenerale& ABoite) {
      // The visible edit tells which of the two the frame chose for the value. The cast gives both
      // branches the common base type that the conditional operator needs.
      TKzCustomEdit* edition = AFrame.EditChaine->GetVisible()
                                   ? static_cast<TKzCustomEdit*>(AFrame.EditChaine)
                                   : AFrame.EditNumerique;
      // Emptied first, so that the keys replace the old text: typing 42 after a 7 that stayed
      // would give another number.
      edition->SetText(u"");
      EXPECT_TRUE(edition->Focused()) << "the entry takes the focus as the dialog opens";
      Taper(*edition, QString::fromUtf8(ATexte));
      if (AEntree)
        EnvoyerTouche(*edition, Qt::Key_Return);
      else
        Ok(ABoite);
    };
  };
  // Brackets and commas have no key of their own for Taper.
  const auto remplacer = [](const char16_t* ATexte) {
    // The set rows use this: "[0..2,200]" gives members 0, 1, 2 and 200, while "1..3" without
    // brackets is refused and leaves the set as it was.
    return [=](TFrameDeSaisieDiverse& AFrame, TKzBoiteDeDialogueGenerale& ABoite) {
      AFrame.EditChaine->SetText(ATexte);
      Ok(ABoite);
    };
  };
  // Boxes are flipped, not set. In the set row the lowest ordinal is 2, so members 2 and 5 show as
  // boxes 0 and 3, and flipping box 1 adds member 3. Five names cover members 2 to 6 only, which
  // is why 40 is gone from the result.
  const auto cocher = [](std::vector<int> ACases) {
    return [=](TFrameDeSaisieDiverse& AFrame, TKzBoiteDeDialogueGenerale& ABoite) {
      for (const int cas : ACases)
        AFrame.GetCheckBoxes()[static_cast<size_t>(cas)]->SetChecked(
            !AFrame.GetCheckBoxes()[static_cast<size_t>(cas)]->GetChecked());
      Ok(ABoite);
    };
  };
  // MinEnum is the ordinal of the first name. With 2, the value 3 shows as item 1 and choosing
  // item 2 writes 4; a cardinal skips this shift, so 1 shows as item 1 even with a MinEnum of 5.
  const struct {
    const char* Cas;
    TValeurPropriete Avant;
    TypeListe<String> Noms;
    int32_t MinEnum;
    TypeAction Action;
    // What the control shows before the action: the combo's item, the edit's text or the checked
    // boxes.
    std::string Montre;
    bool Accepte;
    TValeurPropriete Apres;
  } cas[] = {
      {"enumeration from 2", TValeurPropriete(int32_t{3}), Noms(4), 2, choisir(2), "1", true,
       TValeurPropriete(int32_t{4})},
      {"enumeration, nothing chosen", TValeurPropriete(int32_t{3}), Noms(4), 2, choisir(-1), "1",
       false, TValeurPropriete(int32_t{3})},
      {"cardinal with names ignores the lowest ordinal", TValeurPropriete(uint32_t{1}), Noms(3), 5,
       choisir(2), "1", true, TValeurPropriete(uint32_t{2})},
      {"integer, Enter in the numeric edit",
       TValeurPropriete(int32_t{7}),
       {},
       0,
       taper("42", true),
       "7",
       true,
       TValeurPropriete(int32_t{42})},
      {"cardinal without names",
       TValeurPropriete(uint32_t{1500}),
       {},
       0,
       taper("4000000000", false),
       "1500",
       true,
       TValeurPropriete(uint32_t{4000000000u})},
      {"64-bit integer",
       TValeurPropriete(int64_t{99999999999}),
       {},
       0,
       taper("-9000000000000000000", false),
       "99999999999",
       true,
       TValeurPropriete(int64_t{-9000000000000000000})},
      {"64-bit integer with letters",
       TValeurPropriete(int64_t{5}),
       {},
       0,
       taper("12a3", false),
       "5",
       false,
       TValeurPropriete(int64_t{5})},
      {"64-bit integer beyond the range",
       TValeurPropriete(int64_t{5}),
       {},
       0,
       taper("9223372036854775808", false),
       "5",
       false,
       TValeurPropriete(int64_t{5})},
      {"string, Enter in the edit",
       TValeurPropriete(u"Yep"),
       {},
       0,
       taper("Nouveau texte", true),
       "Yep",
       true,
       TValeurPropriete(u"Nouveau texte")},
      {"set as boxes: unnamed members dropped",
       TValeurPropriete::Set(Ensemble({2, 5, 40}).data(), 32), Noms(5), 2, cocher({1}), "0,3", true,
       TValeurPropriete::Set(Ensemble({2, 3, 5}).data(), 32)},
      {"set as text",
       TValeurPropriete::Set(Ensemble({1, 2, 3, 9}).data(), 32),
       {},
       0,
       remplacer(u"[0..2,200]"),
       "[1..3,9]",
       true,
       TValeurPropriete::Set(Ensemble({0, 1, 2, 200}).data(), 32)},
      {"set as text that does not decode",
       TValeurPropriete::Set(Ensemble({1}).data(), 32),
       {},
       0,
       remplacer(u"1..3"),
       "[1]",
       false,
       TValeurPropriete::Set(Ensemble({1}).data(), 32)},
      {"cancelled",
       TValeurPropriete(u"Yep"),
       {},
       0,
       [](TFrameDeSaisieDiverse& AFrame, TKzBoiteDeDialogueGenerale& ABoite) {
         // Text is typed before cancelling, so the unchanged "Yep" shows that the entry was
         // dropped and not merely left untouched.
         Taper(*AFrame.EditChaine, "abc");
         ABoite.GetBouton(KzBCancel)->Click();
       },
       "Yep",
       false,
       TValeurPropriete(u"Yep")},
  };
  int32_t numero = 0;
  for (const auto& c : cas) {
    SCOPED_TRACE(c.Cas);
    // A copy, because the dialog writes into the value it is given and the row is const.
    TValeurPropriete valeur = c.Avant;
    std::string montre;
    const bool accepte = Saisir(
        valeur, c.Noms, c.MinEnum,
        [&](TFrameDeSaisieDiverse& AFrame, TKzBoiteDeDialogueGenerale& ABoite) {
          // The visible control decides how the state is read; check boxes are what remains when
          // neither the combo nor an edit is visible.
          if (AFrame.ComboSaisie->GetVisible()) {
            EXPECT_EQ(AFrame.ComboSaisie->GetItems()->GetCount(), c.Noms.Nombre);
            EXPECT_EQ(AFrame.ComboSaisie->GetItems()->Get(0), c.Noms.GetItem(0));
            montre = std::to_string(AFrame.ComboSaisie->GetItemIndex());
          } else if (AFrame.EditChaine->GetVisible()) {
            montre = EnUtf8(AFrame.EditChaine->GetText());
          } else if (AFrame.EditNumerique->GetVisible()) {
            montre = EnUtf8(AFrame.EditNumerique->GetText());
          } else {
            // Joins the indexes of the checked boxes with commas, so boxes 0 and 3 give "0,3".
            for (size_t i = 0; i < AFrame.GetCheckBoxes().size(); ++i)
              if (AFrame.GetCheckBoxes()[i]->GetChecked())
                montre += (montre.empty() ? "" : ",") + std::to_string(i);
          }
          // Runs after the reading, since the action changes the control and usually closes the
          // dialog.
          c.Action(AFrame, ABoite);
        },
        "saisie-diverse-" + std::to_string(++numero));
    EXPECT_EQ(montre, c.Montre);
    EXPECT_EQ(accepte, c.Accepte);
    EXPECT_EQ(valeur.TypeProp(), c.Apres.TypeProp());
    EXPECT_TRUE(valeur == c.Apres);
  }
}

TEST_F(SaisieDiverse, DoublesAndDatesComeBackAsEntered) {
  TValeurPropriete reel(3.14159);
  EXPECT_TRUE(Saisir(reel, {}, 0, [](TFrameDeSaisieDiverse& AFrame, TKzBoiteDeDialogueGenerale& B) {
    // A double shares the numeric edit with the integers, but in its floating-point mode.
    EXPECT_EQ(AFrame.EditNumerique->GetValueType(), vtFloat);
    EXPECT_DOUBLE_EQ(AFrame.EditNumerique->GetValue(), 3.14159);
    AFrame.EditNumerique->SetValue(2.25);
    Ok(B);
  }));
  EXPECT_DOUBLE_EQ(reel.VDouble(), 2.25);
  TValeurPropriete date(TDateTime(37200));
  EXPECT_TRUE(Saisir(
      date, {}, 0,
      [](TFrameDeSaisieDiverse& AFrame, TKzBoiteDeDialogueGenerale& B) {
        EXPECT_TRUE(AFrame.EditDate->GetVisible());
        EXPECT_DOUBLE_EQ(AFrame.EditDate->GetDate().Valeur, 37200);
        AFrame.EditDate->SetDate(TDateTime(40000));
        Ok(B);
      },
      "saisie-diverse-date"));
  // The type is checked too, because the date also holds a plain double and must not come back as
  // one.
  EXPECT_EQ(date.TypeProp(), tvTDateTime);
  EXPECT_DOUBLE_EQ(date.VTDateTime().Valeur, 40000);
}

TEST_F(SaisieDiverse, BooleansTreesAndBlobsOpenNoDialog) {
  const uint8_t octets[] = {1, 2};
  // No step is queued here, so a dialog that did open would find nobody to close it.
  for (TValeurPropriete valeur :
       {TValeurPropriete(true), TValeurPropriete(TProprietes()), TValeurPropriete::Blob(octets)}) {
    const TValeurPropriete avant = valeur;
    EXPECT_FALSE(EditerValeurPropriete(valeur, u"X", nullptr, {}, 0));
    EXPECT_EQ(Screen()->GetFormCount(), 0);
    EXPECT_EQ(valeur.TypeProp(), avant.TypeProp());
  }
}

TEST_F(SaisieDiverse, ManyNamesStopTheFrameAt800PixelsWithAScrollBar) {
  // Members 0 and 59 are the first and the last of the sixty names, so both ends of the list are
  // exercised.
  TValeurPropriete valeur = TValeurPropriete::Set(Ensemble({0, 59}).data(), 32);
  EXPECT_TRUE(Saisir(
      valeur, Noms(60, "Membre"), 0,
      [](TFrameDeSaisieDiverse& AFrame, TKzBoiteDeDialogueGenerale& B) {
        EXPECT_EQ(AFrame.GetCheckBoxes().size(), 60u);
        EXPECT_EQ(AFrame.GetHeight(), TFrameDeSaisieDiverse::kHauteurMax);
        // Lets pending messages run, so that the layout is up to date before the scroll bar is
        // read.
        for (int i = 0; i < 3; ++i) Application()->ProcessMessages();
        EXPECT_TRUE(AFrame.ScrollBoxSaisie->GetVertScrollBar()->IsScrollBarVisible());
        EXPECT_TRUE(AFrame.GetCheckBoxes()[59]->GetChecked());
        Ok(B);
      },
      "saisie-diverse-60"));
  // The flag was true although the set is unchanged: it reports that OK was accepted, not that the
  // value differs.
  EXPECT_TRUE(valeur == TValeurPropriete::Set(Ensemble({0, 59}).data(), 32));
}

TEST_F(SaisieDiverse, PlacedOverAControlTheDialogIsCentredOnIt) {
  TForm* fiche = nullptr;
  Application()->CreateForm(fiche);
  fiche->SetBounds(100, 50, 900, 700);
  fiche->Show();
  TValeurPropriete valeur(u"Yep");
  Saisir(
      valeur, {}, 0,
      [&](TFrameDeSaisieDiverse&, TKzBoiteDeDialogueGenerale& B) {
        // The expected place is computed from the dialog's own size: a width of 400 would give 100
        // + (900 - 400) / 2 = 350.
        EXPECT_EQ(B.GetLeft(), 100 + (900 - B.GetWidth()) / 2);
        EXPECT_EQ(B.GetTop(), 50 + (700 - B.GetHeight()) / 2);
        Ok(B);
      },
      {}, fiche);
}
