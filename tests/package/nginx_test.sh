#!/usr/bin/env bash
# The example server block (packaging/nginx/stelvix.conf) in a real nginx
# on a local port, over the site a --site run writes: one file of each kind
# fetched with curl, its status, Content-Type, Cache-Control and bytes
# checked; HTML, SVG, JSON and the feeds gzipped; a revalidated page
# answered 304 while it has not changed; the run's lock not served.
#   nginx_test.sh STELVIX SOURCE_DIR
set -u
bin=$1
source=$2
nginx=/usr/sbin/nginx
work=$(mktemp -d)
failed=0
fail() {
  echo "FAIL: $*"
  failed=1
}
stop() {
  [ -f "$work/nginx.pid" ] && kill "$(cat "$work/nginx.pid")" 2>/dev/null
  rm -rf "$work"
}
trap stop EXIT
# nginx's workers run as nobody: they must reach the site.
chmod 0755 "$work"

# A small site: a game of two turns, the second ranked with --site.
game=$work/game
# (the case folder laid out as the case runner lays it out, the default
# game's files filled in)
bash "$source/tests/e2e/case_folder.sh" "$source/tests/cases/site-mid-season" "$work/case"
cp -a "$work/case/in" "$game"
(cd "$game" && SOURCE_DATE_EPOCH=1798156800 "$bin" stelvix.cfg --history=history.csv --site=site >/dev/null) ||
  { echo "FAIL: the --site run"; exit 1; }
site=$game/site
# An SVG beside the pages (a chart saved by hand), for the gzip of SVG.
printf '<svg xmlns="http://www.w3.org/2000/svg" width="400" height="300">%s</svg>\n' \
  "$(for i in $(seq 40); do printf '<line x1="%d" y1="0" x2="%d" y2="300" stroke="#333"/>' "$i" "$i"; done)" \
  >"$site/chart.svg"
chmod -R a+rX "$game"

port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
# The example as it is, but for the address it listens on and its root.
sed -e "s|^    listen 80;|    listen 127.0.0.1:$port;|" -e '/^    listen \[::\]:80;/d' \
  -e "s|^    root /var/www/kyvorath;|    root $site;|" "$source/packaging/nginx/stelvix.conf" >"$work/stelvix.conf"
grep -q "listen 127.0.0.1:$port;" "$work/stelvix.conf" && grep -q "root $site;" "$work/stelvix.conf" ||
  { echo "FAIL: the example names no listen 80 or root to replace"; exit 1; }
mkdir "$work/temp"
cat >"$work/nginx.conf" <<EOF
worker_processes 1;
pid $work/nginx.pid;
error_log $work/error.log;
events { }
http {
    # As Debian's nginx.conf has it.
    include /etc/nginx/mime.types;
    default_type application/octet-stream;
    access_log off;
    client_body_temp_path $work/temp/body;
    proxy_temp_path $work/temp/proxy;
    fastcgi_temp_path $work/temp/fastcgi;
    uwsgi_temp_path $work/temp/uwsgi;
    scgi_temp_path $work/temp/scgi;
    include $work/stelvix.conf;
}
EOF
said=$("$nginx" -t -q -p "$work" -c "$work/nginx.conf" 2>&1) || { echo "FAIL: nginx refuses the configuration: $said"; exit 1; }
[ -z "$said" ] || fail "nginx warns of the configuration: $said"
"$nginx" -p "$work" -c "$work/nginx.conf" || { echo "FAIL: nginx does not start"; cat "$work/error.log"; exit 1; }
for _ in $(seq 50); do
  curl -s -o /dev/null "http://127.0.0.1:$port/" && break
  sleep 0.1
done

# The header's value, or nothing.
header() { # headers file, name
  tr -d '\r' <"$1" | sed -n "s/^$2: //Ip" | tail -n 1
}
fetch() { # path, extra curl words...
  local path=$1
  shift
  curl -s -D "$work/headers" -o "$work/body" -w '%{http_code}' "$@" "http://127.0.0.1:$port$path"
}

revalidated=no-cache
kept="public, max-age=604800"
html="text/html; charset=utf-8"
report="text/plain; charset=ibm437"
# path, file, Content-Type, Cache-Control
while read -r path file type cache; do
  type=${type//_/ }
  cache=${cache//_/ }
  status=$(fetch "$path")
  [ "$status" = 200 ] || { fail "$path: status $status"; continue; }
  [ "$(header "$work/headers" Content-Type)" = "$type" ] ||
    fail "$path: Content-Type $(header "$work/headers" Content-Type), not $type"
  [ "$(header "$work/headers" Cache-Control)" = "$cache" ] ||
    fail "$path: Cache-Control $(header "$work/headers" Cache-Control), not $cache"
  cmp -s "$work/body" "$site/$file" || fail "$path: the body is not $file"
done <<EOF
/ index.html ${html// /_} $revalidated
/index.html index.html ${html// /_} $revalidated
/turn-30.html turn-30.html ${html// /_} ${kept// /_}
/turn-31.html turn-31.html ${html// /_} ${kept// /_}
/turns.html turns.html ${html// /_} $revalidated
/empires.html empires.html ${html// /_} $revalidated
/empire-1.html empire-1.html ${html// /_} $revalidated
/classic.html classic.html ${html// /_} $revalidated
/feed.atom feed.atom application/atom+xml;_charset=utf-8 $revalidated
/feed.json feed.json application/feed+json;_charset=utf-8 $revalidated
/report.txt report.txt ${report// /_} $revalidated
/report.ans report.ans ${report// /_} $revalidated
/chart.svg chart.svg image/svg+xml;_charset=utf-8 $revalidated
/history.csv history.csv text/csv;_charset=utf-8 $revalidated
EOF

# Compressed for a client that takes gzip, and the same bytes unpacked;
# the report copies as they are.
for file in index.html turn-31.html feed.atom feed.json chart.svg report.txt; do
  status=$(fetch "/$file" -H 'Accept-Encoding: gzip')
  encoding=$(header "$work/headers" Content-Encoding)
  case $file in
    report.txt) [ -z "$encoding" ] || fail "$file: sent as $encoding" ;;
    *)
      [ "$status" = 200 ] && [ "$encoding" = gzip ] || { fail "$file: not gzipped ($status, $encoding)"; continue; }
      [ "$(header "$work/headers" Vary)" = Accept-Encoding ] || fail "$file: no Vary: Accept-Encoding"
      gzip -dc "$work/body" | cmp -s - "$site/$file" || fail "$file: the gzipped body is not the file"
      ;;
  esac
done

# Revalidated: the page's ETag again gets a 304 while the page is the same,
# and the new page once a run has rewritten it.
fetch /index.html >/dev/null
etag=$(header "$work/headers" ETag)
[ -n "$etag" ] || fail "index.html: no ETag"
status=$(fetch /index.html -H "If-None-Match: $etag")
[ "$status" = 304 ] || fail "index.html revalidated: status $status, not 304"
cp "$site/index.html" "$work/index.html" && printf '\n' >>"$work/index.html" &&
  touch -d '+1 minute' "$work/index.html" && cp -p "$work/index.html" "$site/index.html"
status=$(fetch /index.html -H "If-None-Match: $etag")
[ "$status" = 200 ] && cmp -s "$work/body" "$site/index.html" || fail "index.html rewritten: status $status"

# The run's lock and temporaries are not served, nor the site's records.
for file in .stelvix-site.lock .stelvix-times .stelvix-undo; do
  [ -f "$site/$file" ] || fail "the run left no $file to ask for"
  status=$(fetch "/$file")
  [ "$status" = 404 ] || fail "$file: status $status"
done

[ "$failed" = 0 ] && echo "nginx serves the site as the example says"
exit $failed
