#include "CommunProduits/Internet/TypesMediaPiecesJointes.h"

#include <utility>

namespace {

constexpr std::pair<StringView, StringView> kTypesMedia[] = {
    {u"txt", u"text/plain"},
    {u"htm", u"text/html"},
    {u"html", u"text/html"},
    {u"css", u"text/css"},
    {u"png", u"image/png"},
    {u"gif", u"image/gif"},
    {u"jpg", u"image/jpeg"},
    {u"jpeg", u"image/jpeg"},
    {u"bmp", u"image/bmp"},
    {u"tif", u"image/tiff"},
    {u"bz2", u"application/x-bzip"},
    {u"gz", u"application/x-gzip"},
    {u"tar", u"application/x-tar"},
    {u"zip", u"application/zip"},
    {u"aif", u"audio/aiff"},
    {u"aiff", u"audio/aiff"},
    {u"mid", u"audio/mid"},
    {u"midi", u"audio/mid"},
    {u"mp3", u"audio/mpeg"},
    {u"ogg", u"audio/ogg"},
    {u"wav", u"audio/wav"},
    {u"wma", u"audio/x-ms-wma"},
    {u"asf", u"video/x-ms-asf"},
    {u"asx", u"video/x-ms-asf"},
    {u"avi", u"video/avi"},
    {u"mpg", u"video/mpeg"},
    {u"mpeg", u"video/mpeg"},
    {u"wmv", u"video/x-ms-wmv"},
    {u"wmx", u"video/x-ms-wmx"},
    {u"xml", u"application/xml"},
    {u"xsl", u"application/xslt+xml"},
    {u"doc", u"application/msword"},
    {u"rtf", u"application/msword"},
    {u"xls", u"application/excel"},
    {u"pps", u"application/vnd.ms-powerpoint"},
    {u"ppt", u"application/vnd.ms-powerpoint"},
    {u"pdf", u"application/pdf"},
    {u"ai", u"application/postscript"},
    {u"eps", u"application/postscript"},
    {u"psd", u"image/psd"},
    {u"swf", u"application/x-shockwave-flash"},
    {u"ra", u"audio/vnd.rn-realaudio"},
    {u"ram", u"audio/x-pn-realaudio"},
    {u"rm", u"application/vnd.rn-realmedia"},
    {u"rv", u"video/vnd.rn-realvideo"},
    {u"exe", u"application/x-msdownload"},
};

}  // namespace

StringView TypeMediaPieceJointe(StringView AExtension) {
  for (const auto& [extension, type] : kTypesMedia)
    if (extension == AExtension) return type;
  return u"application/octet-stream";
}
