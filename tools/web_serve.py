#!/usr/bin/env python3
"""Serves the browser build: a plain static server over build-web/site that sends the big files
gzip-compressed to browsers that accept it (a phone on the same network loads a third as much).

usage: web_serve.py SITE_DIR [--host ADDRESS] [--port N]
"""
import argparse
import functools
import gzip
import http.server
import os
import sys

COMPRESSED = ('.wasm', '.js', '.data', '.html', '.webmanifest')


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      '.wasm': 'application/wasm', '.webmanifest': 'application/manifest+json',
                      '.data': 'application/octet-stream', '.js': 'text/javascript'}
    cache = {}

    def end_headers(self):
        # The page's files change with each build; the service worker keeps the offline copy.
        self.send_header('Cache-Control', 'no-cache')
        super().end_headers()

    def do_GET(self):
        path = self.translate_path(self.path)
        if os.path.isdir(path):
            path = os.path.join(path, 'index.html')
        if (path.endswith(COMPRESSED) and os.path.isfile(path)
                and 'gzip' in self.headers.get('Accept-Encoding', '')):
            stamp = os.stat(path).st_mtime_ns
            hit = self.cache.get(path)
            if not hit or hit[0] != stamp:
                with open(path, 'rb') as f:
                    hit = (stamp, gzip.compress(f.read(), 6))
                self.cache[path] = hit
            body = hit[1]
            self.send_response(200)
            self.send_header('Content-Type', self.guess_type(path))
            self.send_header('Content-Encoding', 'gzip')
            self.send_header('Content-Length', str(len(body)))
            self.end_headers()
            self.wfile.write(body)
            return
        super().do_GET()

    def log_message(self, format, *args):
        pass  # quiet: the address is printed once


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('site')
    parser.add_argument('--host', default='127.0.0.1')
    parser.add_argument('--port', type=int, default=8080)
    args = parser.parse_args()
    handler = functools.partial(Handler, directory=args.site)
    server = http.server.ThreadingHTTPServer((args.host, args.port), handler)
    shown = args.host if args.host not in ('0.0.0.0', '') else 'this-machine'
    print(f'digbridge is served on http://{shown}:{server.server_address[1]}/', flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == '__main__':
    sys.exit(main())
