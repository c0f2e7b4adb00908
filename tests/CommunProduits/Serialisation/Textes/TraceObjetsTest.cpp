/*
 * Compares the text and XML traces of small objects. A trace is an Objet element that holds the
 * meta-information name, followed by whatever the object's Serialiser writes. An exception raised
 * on the way does not reach the caller: its message becomes the trace.
 */
#include "CommunProduits/Serialisation/Textes/TraceObjets.h"

#include <gtest/gtest.h>

#include "CommunProduits/Serialisation/Textes/FluxMemoireTexte.h"
#include "CommunProduits/Serialisation/Textes/FormateurTexte.h"
#include "tests/CommunProduits/Serialisation/OutilsFormateur.h"

namespace {

// Its meta-information is named N; it writes one integer.
class N : public TObjetSerialisable {
 public:
  KZ_OBJET_SERIALISABLE(N, TObjetSerialisable)
  using TObjetSerialisable::TObjetSerialisable;
  void Serialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation) override {
    AFormateur.EcrireEntier32(7);
  }
};

class TEchec : public TObjetSerialisable {
 public:
  KZ_OBJET_SERIALISABLE(TEchec, TObjetSerialisable)
  using TObjetSerialisable::TObjetSerialisable;
  // Raises before writing anything, which stands for a failure in the middle of a trace, as the
  // Objet element is being written by then.
  void Serialiser(IFormatter&, TypeClasseFormatSerialisation) override {
    throw EConvertError(u"échec de l'écriture");
  }
};

class TracesObjets : public TTestObjets {};

TEST_F(TracesObjets, TheTextTraceIndentsTheObjectsElements) {
  const IPtr<IInterface> objet(CreerReference<N>(TCreationVirtuelle{true})->CommeInterface());
  EXPECT_EQ(TexteTraceObjetInterface(objet.get()), u"Objet\r\n  NomMetaInfo\r\n    N\r\n  7\r\n");
}

TEST_F(TracesObjets, TheXmlTraceHasTheHeaderInItsStreamButNotInItsText) {
  // Owned by its holder and passed as a plain pointer, so it is created with false; the object
  // held through an interface in the test above is created with true.
  auto objet = CreerPossede<N>(TCreationVirtuelle{false});
  EXPECT_EQ(
      XmlTraceObjet(objet.get()),
      u"<?xml version=\"1.0\" encoding=\"UTF-8\"?><Objet><NomMetaInfo>N</NomMetaInfo>7</Objet>");
  TFluxMemoireTexte flux;
  {
    // The formatter is destroyed at the end of this scope, before the bytes are looked at. They
    // keep the byte order mark that the returned string lacks.
    auto formateur = CreerPossede<TFormateurXml>(flux);
    formateur->EcrireObjet(objet.get(), TFSPourTrace::Classe());
  }
  const std::string octets(flux.Octets().begin(), flux.Octets().end());
  EXPECT_EQ(octets,
            "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
            "<Objet><NomMetaInfo>N</NomMetaInfo>7</Objet>");
}

TEST_F(TracesObjets, ATraceThatRaisesIsTheExceptionsMessage) {
  auto objet = CreerPossede<TEchec>(TCreationVirtuelle{false});
  EXPECT_EQ(TexteTraceObjet(objet.get()), u"échec de l'écriture");
  EXPECT_EQ(XmlTraceObjet(objet.get()), u"échec de l'écriture");
}

}  // namespace
