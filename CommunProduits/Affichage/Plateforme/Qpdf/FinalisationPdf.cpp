/*
 * Loads a PDF held in memory, changes its objects and writes the result to a new byte vector. The
 * information dictionary is filled first, then each stream is re-encoded when hexadecimal output
 * is asked, and the writer runs last, adding the encryption. The writer is told to leave stream
 * data alone, since it would otherwise decode what was just encoded.
 */
#include "CommunProduits/Affichage/Plateforme/Qpdf/FinalisationPdf.h"

#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFWriter.hh>

#include <memory>

namespace {

// The stream's bytes as they are stored, in hexadecimal ASCII, the decoding first of its filters.
void EncoderEnHexadecimal(QPDFObjectHandle AFlux) {
  const std::shared_ptr<Buffer> brut = AFlux.getRawStreamData();
  // Two digits for each byte, then the '>' that ends ASCIIHexDecode data: 3 bytes take 7, and an
  // empty stream is '>' alone.
  auto hexa = std::make_shared<Buffer>(brut->getSize() * 2 + 1);
  static constexpr char kChiffres[] = "0123456789ABCDEF";
  unsigned char* sortie = hexa->getBuffer();
  // High half first: 0x4F gives '4' then 'F'.
  for (size_t i = 0; i < brut->getSize(); ++i) {
    *sortie++ = kChiffres[brut->getBuffer()[i] >> 4];
    *sortie++ = kChiffres[brut->getBuffer()[i] & 0xF];
  }
  *sortie = '>';
  QPDFObjectHandle dictionnaire = AFlux.getDict();
  QPDFObjectHandle filtres = QPDFObjectHandle::newArray();
  filtres.appendItem(QPDFObjectHandle::newName("/ASCIIHexDecode"));
  QPDFObjectHandle parametres = QPDFObjectHandle::newArray();
  QPDFObjectHandle anciens = dictionnaire.getKey("/Filter");
  QPDFObjectHandle anciensParametres = dictionnaire.getKey("/DecodeParms");
  const bool avecParametres = !anciensParametres.isNull();
  // Parameters pair with filters by index, so the added filter takes a null entry. A stream with
  // /FlateDecode and parameters P ends with [/ASCIIHexDecode /FlateDecode] and [null P].
  parametres.appendItem(QPDFObjectHandle::newNull());
  if (anciens.isName()) {
    filtres.appendItem(anciens);
    parametres.appendItem(avecParametres ? anciensParametres : QPDFObjectHandle::newNull());
  } else if (anciens.isArray()) {
    for (int i = 0; i < anciens.getArrayNItems(); ++i) {
      filtres.appendItem(anciens.getArrayItem(i));
      parametres.appendItem(anciensParametres.isArray() ? anciensParametres.getArrayItem(i)
                                                        : QPDFObjectHandle::newNull());
    }
  }
  AFlux.replaceStreamData(hexa, filtres, avecParametres ? parametres : QPDFObjectHandle::newNull());
}

}  // namespace

std::vector<uint8_t> FinaliserPdf(const std::vector<uint8_t>& APdf,
                                  const TReglagesFinalisationPdf& AReglages) {
  QPDF pdf;
  // qpdf reads from this memory without copying it, so APdf must stay alive and unchanged until
  // the write is done.
  pdf.processMemoryFile("export", reinterpret_cast<const char*>(APdf.data()), APdf.size());
  QPDFObjectHandle trailer = pdf.getTrailer();
  QPDFObjectHandle info = trailer.getKey("/Info");
  // An existing dictionary is kept, so its other entries, such as the title, survive.
  if (!info.isDictionary()) {
    info = pdf.makeIndirectObject(QPDFObjectHandle::newDictionary());
    trailer.replaceKey("/Info", info);
  }
  info.replaceKey("/Producer", QPDFObjectHandle::newUnicodeString(AReglages.Producteur));
  info.replaceKey("/Author", QPDFObjectHandle::newUnicodeString(AReglages.Auteur));
  if (AReglages.Hexadecimal)
    for (QPDFObjectHandle objet : pdf.getAllObjects())
      if (objet.isStream()) EncoderEnHexadecimal(objet);
  QPDFWriter ecrivain(pdf);
  ecrivain.setOutputMemory();
  // Streams as they are, so that the hexadecimal encoding stays.
  ecrivain.setDecodeLevel(qpdf_dl_none);
  ecrivain.setCompressStreams(false);
  if (AReglages.Protege) {
    ecrivain.setR4EncryptionParametersInsecure(
        AReglages.MotDePasseUtilisateur.c_str(), AReglages.MotDePasseProprietaire.c_str(),
        /*allow_accessibility=*/true,
        /*allow_extract=*/false, /*allow_assemble=*/false, /*allow_annotate_and_form=*/false,
        /*allow_form_filling=*/false, /*allow_modify_other=*/false,
        AReglages.Imprimable ? qpdf_r3p_full : qpdf_r3p_none, /*encrypt_metadata=*/true,
        /*use_aes=*/true);
  }
  ecrivain.write();
  // getBuffer is valid only after write and hands over the buffer, which the unique_ptr frees once
  // the bytes are copied.
  std::unique_ptr<Buffer> sortie(ecrivain.getBuffer());
  return {sortie->getBuffer(), sortie->getBuffer() + sortie->getSize()};
}
