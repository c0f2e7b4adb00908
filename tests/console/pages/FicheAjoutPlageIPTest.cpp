/*
 * Tests the entry of IP addresses, first the functions that split ranges into blocks and describe
 * them, then the dialog itself. The function tests compare results with properties recomputed from
 * TypeBlocIp, over fixed and pseudo-random addresses. The dialog tests queue keystrokes and clicks
 * as steps, then make the call that opens an inline edit or the modal dialog, during which the
 * steps run. What was entered is read back from the dialog's captions, lists, block and range, and
 * refusals from FMessages. The last test saves pictures of both modes.
 */
#include "console/pages/FicheAjoutPlageIP.h"

#include <gtest/gtest.h>

#include <iostream>
#include <random>
#include <string>
#include <vector>

#include "CommunProduits/Affichage/Controles/GestionSaisies.h"
#include "CommunProduits/Affichage/Plateforme/Images.h"
#include "CommunProduits/Affichage/Plateforme/Qt/Chaines.h"
#include "tests/CommunProduits/Affichage/Controles/MessagesSimplesEssai.h"
#include "tests/Support/Affichage/ClavierEssai.h"
#include "tests/console/coquille/FichesConsoleEssai.h"

namespace {

// Gives 4 bytes for an IPv4 text and 16 for an IPv6 one; comparisons and block sizes below depend
// on that length.
TBytes Ip(const char* ATexte) { return TexteEnAdresseIp(DepuisUtf8(ATexte)); }

std::string Texte(const String& AChaine) { return EnUtf8(AChaine); }

TypeBlocIp Bloc(const char* AAdresse, int32_t ABits) {
  TypeBlocIp bloc;
  bloc.InitDepuisSuffixe(Ip(AAdresse), ABits);
  return bloc;
}

std::vector<std::string> Noms(const std::vector<TypeBlocIp>& ABlocs) {
  std::vector<std::string> noms;
  for (const TypeBlocIp& bloc : ABlocs) noms.push_back(Texte(BlocIpEnTexte(bloc, fiCourt)));
  return noms;
}

std::vector<std::string> Lignes(TStrings& ALignes) {
  std::vector<std::string> lignes;
  for (int32_t i = 0; i < ALignes.GetCount(); ++i) lignes.push_back(Texte(ALignes.Get(i)));
  return lignes;
}

// The dialog open on the screen; the inline edits typed in modal steps.
class FicheAjoutPlageIP : public TFichesConsoleEssai {
 protected:
  // Needs an inline edit in progress, since the cast's result is dereferenced directly; hence its
  // use inside queued steps only.
  static TCustomEdit& Champ() {
    return *dynamic_cast<TCustomEdit*>(TSingletonGestionSaisies::ControleTestEnSaisie());
  }
  // The step that types ATexte over the edit's text and validates it with Enter.
  void PlusSaisie(const char* ATexte) {
    // The step keeps the pointer, not a copy of the text, so ATexte must still exist when the step
    // runs. String literals do.
    Plus([ATexte] {
      Champ().SelectAll();
      // With nothing to type, the selected text would remain; Delete empties the edit so that
      // Enter validates an empty entry.
      if (*ATexte)
        Taper(Champ(), QString::fromUtf8(ATexte));
      else
        EnvoyerTouche(Champ(), Qt::Key_Delete);
      EnvoyerTouche(Champ(), Qt::Key_Return);
    });
  }
  // ATexte validated in the edit a click on APanneau opens.
  void Saisir(TFicheAjoutePlageIP& AFiche, TKzPanelEdit& APanneau, const char* ATexte) {
    // Queued before the click, because the click handler returns only when the edit is closed.
    PlusSaisie(ATexte);
    // The block address has a handler of its own, while both range bounds share one and are told
    // apart by the panel passed as sender.
    if (&APanneau == AFiche.KzPanelEditIPDebut)
      AFiche.KzPanelEditIPDebutClick(&APanneau);
    else
      AFiche.KzPanelEditPlageClick(&APanneau);
    // A step left over would run in a later edit and type into the wrong field.
    EXPECT_TRUE(EtapesFinies());
  }
  TFicheAjoutePlageIP& Ouvrir() {
    auto* fiche = CreerComposant<TFicheAjoutePlageIP>(Application());
    fiche->Show();
    return *fiche;
  }
  // Checks the button and then calls its handler directly, as a click would; both belong together
  // when switching mode.
  static void ChoisirParPlage(TFicheAjoutePlageIP& AFiche) {
    AFiche.irdbtnConfigPlage->SetChecked(true);
    AFiche.RadioConfigClick(AFiche.irdbtnConfigPlage);
  }
  // The dialog, in block mode with its mask list dropped down over it, as one picture.
  static void Capturer(TFicheAjoutePlageIP& AFiche, const std::string& ANom) {
    AFiche.SetLeft(100);
    for (int i = 0; i < 3; ++i) Application()->ProcessMessages();
    // Range mode has no list to drop down, so the window is captured as it stands.
    if (!AFiche.ModeBloc()) {
      EXPECT_TRUE(
          EnregistrerCapturePng(AFiche, String((DossierCaptures() / (ANom + ".png")).u16string())));
      return;
    }
    AFiche.icmbxMasque->SetDroppedDown(true);
    ASSERT_TRUE(AFiche.icmbxMasque->GetDroppedDown());
    TCustomListBox& liste = *AFiche.icmbxMasque->Liste();
    // Under the combo, where the drop-down shows on the screen.
    TPoint coin{0, AFiche.icmbxMasque->GetHeight()};
    // Adds up the offsets of the combo and its parents, stopping at the dialog, to get client
    // coordinates. A combo at left 10 in a panel at left 20 gives X = 30; Y also includes the
    // combo's height from the start. The combo must be a descendant of AFiche for the walk to end.
    for (TControl* c = AFiche.icmbxMasque; c != &AFiche; c = c->GetParent()) {
      coin.X += c->GetLeft();
      coin.Y += c->GetTop();
    }
    TBitmap image;
    // Grows past the dialog where the list sticks out: a client height of 200 with a 120-high list
    // placed at 150 gives an image 270 high.
    image.SetSize(std::max(AFiche.GetClientWidth(), coin.X + liste.GetWidth()),
                  std::max(AFiche.GetClientHeight(), coin.Y + liste.GetHeight()));
    AFiche.PaintTo(image.GetCanvas(), 0, 0);
    TBitmap deroulee;
    deroulee.SetSize(liste.GetWidth(), liste.GetHeight());
    liste.PaintTo(deroulee.GetCanvas(), 0, 0);
    // Drawn after the dialog, so that the list covers what lies beneath it.
    image.GetCanvas()->Draw(coin.X, coin.Y, &deroulee);
    TPngImage png;
    png.Assign(image);
    png.SaveToFile(String((DossierCaptures() / (ANom + ".png")).u16string()));
    AFiche.icmbxMasque->SetDroppedDown(false);
  }

  // Collects the messages shown during a test; a refused address appears as "|Adresse invalide".
  TEnregistrementMessagesEssai FMessages;
};

// The mask offers against every prefix of sampled addresses: a prefix is offered exactly when
// the address is the first of its block under it.
TEST(PlusPetitPrefixeIp, OffersExactlyThePrefixesUnderWhichTheAddressStartsItsBlock) {
  // A fixed seed makes the sampled addresses the same on each run, so a failure can be reproduced.
  std::mt19937 aleas(105);
  std::vector<TBytes> adresses = {
      Ip("0.0.0.0"), Ip("255.255.255.255"), Ip("10.0.0.0"), Ip("192.168.1.0"), Ip("128.0.0.0"),
      Ip("::"),      Ip("8000::"),          Ip("::1")};
  for (int i = 0; i < 300; ++i) {
    // Odd turns give 16-byte IPv6 addresses, even turns 4-byte IPv4 ones.
    TBytes adresse(i % 2 ? 16 : 4);
    for (uint8_t& octet : adresse) octet = static_cast<uint8_t>(aleas());
    // Trailing zero bits of every length.
    const int32_t zeros = static_cast<int32_t>(aleas() % (adresse.size() * 8 + 1));
    // Clears from the lowest bit of the last byte upwards: bit 10 of an IPv4 address falls in byte
    // 4 - 1 - 1 = 2, at position 2.
    for (int32_t bit = 0; bit < zeros; ++bit)
      adresse[adresse.size() - 1 - bit / 8] &= static_cast<uint8_t>(~(1u << (bit % 8)));
    adresses.push_back(adresse);
  }
  for (const TBytes& adresse : adresses) {
    const int32_t total = static_cast<int32_t>(adresse.size()) * 8;
    const int32_t plusPetit = PlusPetitPrefixeIp(adresse);
    for (int32_t prefixe = 0; prefixe <= total; ++prefixe) {
      TypeBlocIp bloc;
      bloc.InitDepuisSuffixe(adresse, prefixe);
      EXPECT_EQ(prefixe >= plusPetit, bloc.Plage.Debut == adresse)
          << Texte(AdresseIpEnTexte(adresse, fiCourt)) << "/" << prefixe;
    }
  }
}

// Every block aligned on its size, the blocks following each other without gap or overlap from
// the first address to the last, and no two neighbours that would make one larger block.
void VerifierBlocsDeLaPlage(const TypePlageIp& APlage) {
  const std::vector<TypeBlocIp> blocs = PlageEnBlocsIp(APlage);
  // Stops this helper before front() and back() are called on an empty vector; the calling test
  // itself goes on.
  ASSERT_FALSE(blocs.empty());
  EXPECT_EQ(blocs.front().Plage.Debut, APlage.Debut);
  EXPECT_EQ(blocs.back().Plage.Fin, APlage.Fin);
  for (size_t i = 0; i < blocs.size(); ++i) {
    TypeBlocIp aligne;
    // Rebuilding a block from its own start and prefix changes nothing if it is aligned; otherwise
    // the start moves down and the comparison fails.
    aligne.InitDepuisSuffixe(blocs[i].Plage.Debut, blocs[i].NombreBits);
    EXPECT_EQ(aligne, blocs[i]) << "block " << i << " not aligned";
    if (i == 0) continue;
    EXPECT_EQ(AdresseIpSuivante(blocs[i - 1].Plage.Fin), blocs[i].Plage.Debut) << "gap or overlap";
    // Only blocks of equal size can be halves of one block, and a /0 has no larger block above it,
    // so its prefix must not be lowered to -1.
    if (blocs[i - 1].NombreBits == blocs[i].NombreBits && blocs[i].NombreBits > 0) {
      TypeBlocIp parent;
      parent.InitDepuisSuffixe(blocs[i - 1].Plage.Debut, blocs[i].NombreBits - 1);
      EXPECT_NE(parent.Plage.Fin, blocs[i].Plage.Fin) << "two halves of one block";
    }
  }
}

TEST(PlageEnBlocsIpDuDialogue, EverySmallIPv4RangeAndRandomIPv6RangesAreCoveredExactly) {
  // Every range within 10.0.0.186 - 10.0.0.255, the last byte's end included.
  constexpr uint32_t kBase = 186;
  // Seventy possible starts give 70 * 71 / 2 = 2485 ranges. The counters are wider than a byte
  // because a uint8_t would wrap from 255 to 0 and never end the loop.
  for (uint32_t debut = kBase; debut < 256; ++debut)
    for (uint32_t fin = debut; fin < 256; ++fin) {
      SCOPED_TRACE(std::to_string(debut) + "-" + std::to_string(fin));
      TypePlageIp plage{{10, 0, 0, static_cast<uint8_t>(debut)},
                        {10, 0, 0, static_cast<uint8_t>(fin)}};
      VerifierBlocsDeLaPlage(plage);
      // The same count of addresses, each covered once.
      uint32_t couvertes = 0;
      // A /32 counts 1, a /31 counts 2. For 186-189 the blocks are 186/31 and 188/31, so 2 + 2 = 4
      // = 189 - 186 + 1. With at most 70 addresses no block comes near /0, where the shift by 32
      // would be undefined.
      for (const TypeBlocIp& bloc : PlageEnBlocsIp(plage))
        couvertes += 1u << (32 - bloc.NombreBits);
      EXPECT_EQ(couvertes, fin - debut + 1);
    }
  std::mt19937 aleas(6);
  for (int i = 0; i < 200; ++i) {
    TBytes a(16), b(16);
    for (size_t k = 0; k < 16; ++k) a[k] = b[k] = static_cast<uint8_t>(aleas());
    // Sharing a random number of leading bytes, so that sizes of every scale appear.
    for (size_t k = aleas() % 16; k < 16; ++k) b[k] = static_cast<uint8_t>(aleas());
    // The two draws come in no particular order, while a range needs its start at or below its
    // end.
    if (ComparerAdressesIp(a, b) > 0) std::swap(a, b);
    SCOPED_TRACE(Texte(AdresseIpEnTexte(a, fiCourt)) + " - " + Texte(AdresseIpEnTexte(b, fiCourt)));
    VerifierBlocsDeLaPlage({a, b});
  }
}

TEST(DescriptionBlocIp, OneAddressOrItsBoundsWithIPv6InFull) {
  EXPECT_EQ(Texte(DescriptionBlocIp(Bloc("192.168.1.0", 32))),
            "Uniquement l'adresse IP 192.168.1.0");
  EXPECT_EQ(Texte(DescriptionBlocIp(Bloc("192.168.1.0", 24))),
            "Adresses IP de 192.168.1.0 à 192.168.1.255");
  EXPECT_EQ(Texte(DescriptionBlocIp(Bloc("2001:db8::", 127))),
            "Adresses IP de 2001:0db8:0000:0000:0000:0000:0000:0000 à "
            "2001:0db8:0000:0000:0000:0000:0000:0001");
  // Fields are separated by semicolons and the remark is optional: /23 has none and ends after its
  // mask, with no trailing semicolon.
  EXPECT_EQ(Texte(TexteMasqueIPv4(0)), "/0;0.0.0.0;(Toutes les adresses)");
  EXPECT_EQ(Texte(TexteMasqueIPv4(8)), "/8;255.0.0.0;(Adresse classe A)");
  EXPECT_EQ(Texte(TexteMasqueIPv4(23)), "/23;255.255.254.0");
  EXPECT_EQ(Texte(TexteMasqueIPv4(32)), "/32;255.255.255.255;(Cette adresse seulement)");
}

// The table of entries in block mode: what is offered, what the block becomes and how it reads,
// printed for the record.
TEST_F(FicheAjoutPlageIP, BlockModeOffersDescribesAndRefusesWhatIsNoAddress) {
  struct TypeCas {
    const char* Entree;
    size_t Offres;
    const char* PremiereOffre;
    const char* DerniereOffre;
    const char* Description;
  };
  const TypeCas cas[] = {
      {"192.168.1.0", 9, "/32;255.255.255.255;(Cette adresse seulement)",
       "/24;255.255.255.0;(Adresse classe C)", "Uniquement l'adresse IP 192.168.1.0"},
      {"10.0.0.0", 26, "/32;255.255.255.255;(Cette adresse seulement)", "/7;254.0.0.0",
       "Uniquement l'adresse IP 10.0.0.0"},
      {" 0.0.0.0", 33, "/32;255.255.255.255;(Cette adresse seulement)",
       "/0;0.0.0.0;(Toutes les adresses)", "Uniquement l'adresse IP 0.0.0.0"},
      {"2001:DB8::", 100, "/128", "/29",
       "Uniquement l'adresse IP 2001:0db8:0000:0000:0000:0000:0000:0000"},
  };
  TFicheAjoutePlageIP& fiche = Ouvrir();
  EXPECT_EQ(Texte(fiche.GetCaption()), "Saisie des adresses IP");
  EXPECT_FALSE(fiche.btnOk->GetEnabled());
  EXPECT_FALSE(fiche.icmbxMasque->GetEnabled());
  std::cout << "entry | offered | description | block\n";
  for (const TypeCas& c : cas) {
    SCOPED_TRACE(c.Entree);
    // The same dialog serves all cases, so each entry must replace the offers of the one before,
    // not add to them.
    Saisir(fiche, *fiche.KzPanelEditIPDebut, c.Entree);
    const std::vector<std::string> offres = Lignes(*fiche.icmbxMasque->GetItems());
    ASSERT_EQ(offres.size(), c.Offres);
    EXPECT_EQ(offres.front(), c.PremiereOffre);
    EXPECT_EQ(offres.back(), c.DerniereOffre);
    // The first offer is the full-width prefix, so a newly entered address stands for itself alone
    // until another mask is picked; this is why the descriptions above all name a single address.
    EXPECT_EQ(fiche.icmbxMasque->GetItemIndex(), 0);
    EXPECT_EQ(Texte(fiche.lblIndicationPlageAutorisee->GetCaption()), c.Description);
    EXPECT_TRUE(fiche.btnOk->GetEnabled());
    EXPECT_TRUE(fiche.icmbxMasque->GetEnabled());
    std::cout << c.Entree << " | " << offres.front() << " .. " << offres.back() << " | "
              << c.Description << " | " << Texte(BlocIpEnTexte(fiche.GetBlocSaisi(), fiCourt))
              << "\n";
  }
  // The short form in the panel.
  EXPECT_EQ(Texte(fiche.KzPanelEditIPDebut->GetCaption()), "2001:db8:0:0:0:0:0:0");

  Saisir(fiche, *fiche.KzPanelEditIPDebut, "192.168.1.0");
  // Offers go down one bit at a time from /32, so index 8 is /24. The selection handler is then
  // called explicitly to update the block and its description.
  fiche.icmbxMasque->SetItemIndex(8);
  fiche.icmbxMasqueSelect(fiche.icmbxMasque);
  EXPECT_EQ(fiche.GetBlocSaisi(), Bloc("192.168.1.0", 24));
  EXPECT_EQ(Texte(fiche.lblIndicationPlageAutorisee->GetCaption()),
            "Adresses IP de 192.168.1.0 à 192.168.1.255");
  std::cout << "192.168.1.0 with /24 | " << Texte(fiche.lblIndicationPlageAutorisee->GetCaption())
            << " | 192.168.1.0/24\n";

  // Three parts instead of four, letters, and nothing at all: each must leave the previous block
  // and caption in place and show one message.
  for (const char* refusee : {"192.168.1", "abc", ""}) {
    Saisir(fiche, *fiche.KzPanelEditIPDebut, refusee);
    EXPECT_EQ(fiche.GetBlocSaisi(), Bloc("192.168.1.0", 24)) << refusee;
    EXPECT_EQ(Texte(fiche.KzPanelEditIPDebut->GetCaption()), "192.168.1.0");
    std::cout << "\"" << refusee << "\" | Adresse invalide\n";
  }
  // Exactly three messages also means that the valid entries above showed none.
  EXPECT_EQ(FMessages.Messages(), std::vector<std::string>(3, "|Adresse invalide"));
}

TEST_F(FicheAjoutPlageIP, RangeModeKeepsItsBoundsInOrderAndInOneFamily) {
  TFicheAjoutePlageIP& fiche = Ouvrir();
  ChoisirParPlage(fiche);
  EXPECT_FALSE(fiche.pnlConfigMasque->GetVisible());
  EXPECT_TRUE(fiche.pnlConfigPlage->GetVisible());
  EXPECT_FALSE(fiche.btnOk->GetEnabled());
  EXPECT_FALSE(fiche.KzPanelEditPlageFin->GetEnabled());

  // A first address alone makes a complete range of one address, which is why the dialog can
  // already be validated and the last address becomes editable.
  Saisir(fiche, *fiche.KzPanelEditPlageDebut, "10.0.0.5");
  EXPECT_TRUE(fiche.btnOk->GetEnabled());
  EXPECT_TRUE(fiche.KzPanelEditPlageFin->GetEnabled());
  EXPECT_EQ(Lignes(*fiche.ilstbxMasquesAAjouter->GetItems()),
            std::vector<std::string>{"10.0.0.5/32"});
  Saisir(fiche, *fiche.KzPanelEditPlageFin, "10.0.0.20");
  // From each start the largest aligned block that still fits is taken: 5 is odd and stands alone,
  // 6 takes 2 addresses, 8 takes 8, 16 takes 4 and 20 is left alone. The total is 1 + 2 + 8 + 4 +
  // 1 = 16, as 20 - 5 + 1.
  const std::vector<std::string> blocs{"10.0.0.5/32", "10.0.0.6/31", "10.0.0.8/29", "10.0.0.16/30",
                                       "10.0.0.20/32"};
  EXPECT_EQ(Lignes(*fiche.ilstbxMasquesAAjouter->GetItems()), blocs);
  std::cout << "10.0.0.5 - 10.0.0.20 |";
  for (const std::string& bloc : blocs) std::cout << " " << bloc;
  std::cout << "\n";

  // A last address below the first moves the first down to it.
  Saisir(fiche, *fiche.KzPanelEditPlageFin, "10.0.0.3");
  EXPECT_EQ(fiche.GetPlageSaisie(), (TypePlageIp{Ip("10.0.0.3"), Ip("10.0.0.3")}));
  EXPECT_EQ(Texte(fiche.KzPanelEditPlageDebut->GetCaption()), "10.0.0.3");
  // A first address above the last moves the last up.
  Saisir(fiche, *fiche.KzPanelEditPlageDebut, "10.0.0.9");
  EXPECT_EQ(fiche.GetPlageSaisie(), (TypePlageIp{Ip("10.0.0.9"), Ip("10.0.0.9")}));
  // An IPv6 last address replaces both ends.
  Saisir(fiche, *fiche.KzPanelEditPlageFin, "2001:db8::1:0");
  EXPECT_EQ(fiche.GetPlageSaisie(), (TypePlageIp{Ip("2001:db8::1:0"), Ip("2001:db8::1:0")}));
  // Same family and below the last address, so only the start moves. After ff alone, each block
  // starts on a power of two and doubles in size, its prefix dropping by one from /120 at 100 to
  // /113 at 8000, which ends at ffff; 1:0 then remains alone.
  Saisir(fiche, *fiche.KzPanelEditPlageDebut, "2001:db8::ff");
  EXPECT_EQ(Lignes(*fiche.ilstbxMasquesAAjouter->GetItems()),
            (std::vector<std::string>{"2001:db8:0:0:0:0:0:ff/128", "2001:db8:0:0:0:0:0:100/120",
                                      "2001:db8:0:0:0:0:0:200/119", "2001:db8:0:0:0:0:0:400/118",
                                      "2001:db8:0:0:0:0:0:800/117", "2001:db8:0:0:0:0:0:1000/116",
                                      "2001:db8:0:0:0:0:0:2000/115", "2001:db8:0:0:0:0:0:4000/114",
                                      "2001:db8:0:0:0:0:0:8000/113", "2001:db8:0:0:0:0:1:0/128"}));
  std::cout << "2001:db8::ff - 2001:db8::1:0 |";
  for (const std::string& bloc : Lignes(*fiche.ilstbxMasquesAAjouter->GetItems()))
    std::cout << " " << bloc;
  std::cout << "\n";
  // "g" is no hexadecimal digit. The single message expected shows that the corrections of order
  // and family above were made silently.
  Saisir(fiche, *fiche.KzPanelEditPlageFin, "2001:db8::g");
  EXPECT_EQ(FMessages.Messages(), std::vector<std::string>{"|Adresse invalide"});
  EXPECT_EQ(fiche.GetPlageSaisie().Debut, Ip("2001:db8::ff"));

  // Back to block mode: Valider waits for that mode's address.
  fiche.irdbtnConfigMasque->SetChecked(true);
  fiche.RadioConfigClick(fiche.irdbtnConfigMasque);
  EXPECT_FALSE(fiche.btnOk->GetEnabled());
  EXPECT_TRUE(fiche.pnlConfigMasque->GetVisible());
}

TEST_F(FicheAjoutPlageIP, EditerAddsReplacesByTheMergedResultAndCancelChangesNothing) {
  TypeEditionBlocsIp edition;
  edition.BlocsIp = {Bloc("10.0.0.0", 24), Bloc("192.168.0.0", 24)};
  // Called once BlocsIp is filled, before the dialog is opened on these blocks.
  edition.ConstruireDonneesAffichage();

  // -1 adds: 10.0.1.0/24 touches 10.0.0.0/24 and merges with it.
  Plus([this] {
    auto* fiche = FicheOuverte<TFicheAjoutePlageIP>();
    ASSERT_NE(fiche, nullptr);
    EXPECT_EQ(Texte(fiche->KzPanelEditIPDebut->GetCaption()), "");
    PlusSaisie("10.0.1.0");
    Plus([fiche] {
      fiche->icmbxMasque->SetItemIndex(8);
      fiche->icmbxMasqueSelect(fiche->icmbxMasque);
      Cliquer(*fiche->btnOk);
    });
    fiche->KzPanelEditIPDebutClick(fiche->KzPanelEditIPDebut);
  });
  EXPECT_TRUE(edition.EditerBlocIp(Application(), -1));
  EXPECT_TRUE(EtapesFinies());
  EXPECT_EQ(Noms(edition.BlocsIp), (std::vector<std::string>{"10.0.0.0/23", "192.168.0.0/24"}));
  EXPECT_EQ(edition.NombreBlocsIp, 2);
  EXPECT_EQ(Texte(edition.NomsBlocsIp[0]), "10.0.0.0/23");
  EXPECT_EQ(Texte(edition.HintsBlocsIp[1]), "Adresses IP de 192.168.0.0 à 192.168.0.255");

  // A position: that block, loaded, is replaced by the range entered, merged with the rest.
  Plus([this] {
    auto* fiche = FicheOuverte<TFicheAjoutePlageIP>();
    ASSERT_NE(fiche, nullptr);
    EXPECT_EQ(Texte(fiche->KzPanelEditIPDebut->GetCaption()), "192.168.0.0");
    EXPECT_EQ(fiche->icmbxMasque->GetItemIndex(), 8);
    EXPECT_EQ(fiche->GetBlocSaisi(), Bloc("192.168.0.0", 24));
    ChoisirParPlage(*fiche);
    EXPECT_EQ(Texte(fiche->KzPanelEditPlageFin->GetCaption()), "192.168.0.255");
    PlusSaisie("10.0.2.0");
    Plus([fiche] { Cliquer(*fiche->btnOk); });
    fiche->KzPanelEditPlageClick(fiche->KzPanelEditPlageFin);
  });
  EXPECT_TRUE(edition.EditerBlocIp(Application(), 1));
  EXPECT_TRUE(EtapesFinies());
  EXPECT_EQ(Noms(edition.BlocsIp), (std::vector<std::string>{"10.0.0.0/23", "10.0.2.0/32"}));
  EXPECT_EQ(edition.NomsBlocsIp.size(), 2u);

  // Cancel: nothing changes.
  const std::vector<TypeBlocIp> avant = edition.BlocsIp;
  Plus([this] {
    auto* fiche = FicheOuverte<TFicheAjoutePlageIP>();
    ASSERT_NE(fiche, nullptr);
    // A valid address is entered first, so that Cancel has something to discard.
    PlusSaisie("172.16.0.0");
    Plus([fiche] { Cliquer(*fiche->btnAnnuler); });
    fiche->KzPanelEditIPDebutClick(fiche->KzPanelEditIPDebut);
  });
  EXPECT_FALSE(edition.EditerBlocIp(Application(), 0));
  EXPECT_TRUE(EtapesFinies());
  EXPECT_EQ(edition.BlocsIp, avant);
  EXPECT_EQ(FicheOuverte<TFicheAjoutePlageIP>(), nullptr) << "freed";

  // Position 2 is just past the last of the two blocks and must be ignored.
  edition.SupprimerBlocIp(2);
  EXPECT_EQ(edition.NombreBlocsIp, 2);
  // The remaining block moves to position 0, and its name and hint must move with it.
  edition.SupprimerBlocIp(0);
  EXPECT_EQ(edition.NombreBlocsIp, 1);
  EXPECT_EQ(Texte(edition.NomsBlocsIp[0]), "10.0.2.0/32");
  EXPECT_EQ(Texte(edition.HintsBlocsIp[0]), "Uniquement l'adresse IP 10.0.2.0");
}

TEST_F(FicheAjoutPlageIP, AStoredBlockThatIsNoBlockLoadsNothingOrItsAlignedBlock) {
  // The prefix says /24 but the start is moved inside the block, so start and prefix no longer
  // agree. Loading goes by the prefix and realigns the start to 10.0.0.0.
  TypeBlocIp large = Bloc("10.0.0.0", 24);
  large.Plage.Debut = Ip("10.0.0.5");
  TFicheAjoutePlageIP& fiche = Ouvrir();
  fiche.Charger(large);
  EXPECT_EQ(fiche.GetBlocSaisi(), Bloc("10.0.0.0", 24));
  EXPECT_EQ(Texte(fiche.KzPanelEditIPDebut->GetCaption()), "10.0.0.0");
  EXPECT_EQ(Texte(fiche.lblIndicationPlageAutorisee->GetCaption()),
            "Adresses IP de 10.0.0.0 à 10.0.0.255");
  // An address of 3 bytes, a prefix above the 32 bits of IPv4, a negative one, and a default-built
  // block. None can be turned into a block, so the dialog must stay as if nothing had been loaded,
  // with OK disabled. Each gets a new dialog, so nothing carries over.
  for (TypeBlocIp mauvais :
       {TypeBlocIp{{{1, 2, 3}, {1, 2, 3}}, 24}, TypeBlocIp{{Ip("10.0.0.0"), Ip("10.0.0.0")}, 33},
        TypeBlocIp{{Ip("10.0.0.0"), Ip("10.0.0.0")}, -1}, TypeBlocIp{}}) {
    TFicheAjoutePlageIP& vide = Ouvrir();
    vide.Charger(mauvais);
    EXPECT_EQ(Texte(vide.KzPanelEditIPDebut->GetCaption()), "");
    EXPECT_EQ(vide.icmbxMasque->GetItems()->GetCount(), 0);
    EXPECT_FALSE(vide.btnOk->GetEnabled());
  }
}

TEST_F(FicheAjoutPlageIP, GrabsOfBothModesTheBlockOneWithItsMaskListDroppedDown) {
  for (const bool ipv6 : {false, true}) {
    TFicheAjoutePlageIP& fiche = Ouvrir();
    Saisir(fiche, *fiche.KzPanelEditIPDebut, ipv6 ? "2001:db8:0:0:0:0:0:0" : "192.168.1.0");
    Capturer(fiche, ipv6 ? "saisie-adresses-ip-bloc-ipv6" : "saisie-adresses-ip-bloc");
    // Each dialog is destroyed before the next one opens, so the pictures are taken with a single
    // one at a time.
    Detruire(&fiche);
  }
  TFicheAjoutePlageIP& fiche = Ouvrir();
  Saisir(fiche, *fiche.KzPanelEditIPDebut, "10.0.0.0");
  ChoisirParPlage(fiche);
  Saisir(fiche, *fiche.KzPanelEditPlageDebut, "10.0.0.5");
  Saisir(fiche, *fiche.KzPanelEditPlageFin, "10.0.0.20");
  Capturer(fiche, "saisie-adresses-ip-plage");
}

}  // namespace
