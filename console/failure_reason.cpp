#include "console/failure_reason.h"

#include <cerrno>
#include <string_view>

#include "console/text.h"
#include "platform/files.h"

namespace vantro {

namespace {

struct Reason {
  int error;
  std::string_view text;
};

// The errors a user can meet with files on today's disks; anything else shows its number.
constexpr Reason kReasons[] = {
    {ENOSPC, "ディスクの空き領域が足りません"},
    {EDQUOT, "ディスクの使用量の上限を超えます"},
    {EFBIG, "ファイルの大きさの上限を超えます"},
    {EACCES, "アクセスが許可されていません"},
    {EPERM, "この操作は許可されていません"},
    {EROFS, "書き込みのできないディスクです"},
    {EIO, "ディスクの読み書きに失敗しました"},
    {ENOENT, "ファイルまたはディレクトリが見つかりません"},
    {ENOTDIR, "ディレクトリではないものが途中にあります"},
    {EISDIR, "同じ名前のディレクトリがあります"},
    {EEXIST, "同じ名前のファイルかディレクトリが既にあります"},
    {ELOOP, "シンボリックリンクが循環しています"},
    {ENAMETOOLONG, "ファイル名が長すぎます"},
    {EMFILE, "同時に開けるファイルの数を超えました"},
    {ENFILE, "同時に開けるファイルの数を超えました"},
    {EBUSY, "ファイルが使用中です"},
    {ETXTBSY, "ファイルが使用中です"},
    {EINVAL, "このファイルには使えない操作です"},
    {EXDEV, "ディスクをまたぐ操作はできません"},
    {ENOLCK, "ファイルをロックできません"},
    {EWOULDBLOCK, "ファイルが使用中です"},
    {kFileTooShort, "ファイルが途中で切れています"},
    {kFileWrongSize, "ファイルの大きさが正しくありません"},
    {kFileChanged, "ファイルの内容が、書き込んだときと違っています"},
    {kNotRegularFile, "通常のファイルではありません（FIFO やデバイスなど）"},
};

}  // namespace

std::string failure_reason(int error) {
  for (const Reason& reason : kReasons) {
    if (reason.error == error) return sjis(reason.text);
  }
  return sjis("エラー番号 ") + std::to_string(error);
}

}  // namespace vantro
