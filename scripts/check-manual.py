#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""check-manual.py <manual folder>

Opens every HTML page of the user manual in Chromium, headless, through the
DevTools protocol on a pipe (no network, no port), and fails on a page that does
not load, a script error, a resource that fails to load, an image that is not
shown, or a link to a file or anchor that does not exist. Every page but
index.html must be linked from another page.
"""
import json
import os
import select
import shutil
import subprocess
import sys
import tempfile
import time
import urllib.parse
from pathlib import Path

TIMEOUT = 30.0

# What each page reports about itself once loaded.
INSPECT = """JSON.stringify({
  title: document.title,
  images: Array.from(document.images).map(i => ({src: i.currentSrc || i.src,
      shown: i.complete && i.naturalWidth > 0})),
  links: Array.from(document.querySelectorAll('a[href]')).map(a => a.href),
  ids: Array.from(document.querySelectorAll('[id]')).map(e => e.id)
})"""


class Browser:
    def __init__(self, profile):
        exe = shutil.which("chromium") or shutil.which("chromium-browser")
        if not exe:
            sys.exit("check-manual: chromium is not installed")
        to_child_r, self.to_child = os.pipe()
        self.from_child, from_child_w = os.pipe()

        def wire():
            # The protocol pipe: commands on fd 3, answers on fd 4.
            # (through spare numbers first: the pipes may already sit on 3 or 4)
            os.dup2(to_child_r, 100)
            os.dup2(from_child_w, 101)
            os.dup2(100, 3)
            os.dup2(101, 4)

        self.proc = subprocess.Popen(
            [exe, "--headless", "--no-sandbox", "--disable-gpu", "--remote-debugging-pipe",
             "--user-data-dir=" + profile, "--no-first-run", "--no-default-browser-check",
             "--disable-extensions", "--disable-background-networking", "--disable-sync",
             "--allow-file-access-from-files", "about:blank"],
            stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
            preexec_fn=wire, close_fds=False)
        os.close(to_child_r)
        os.close(from_child_w)
        self.buffer = b""
        self.next_id = 0
        self.events = []
        self.session = None

    def _read_message(self, deadline):
        while b"\0" not in self.buffer:
            if time.monotonic() > deadline:
                raise TimeoutError("no answer from chromium")
            ready, _, _ = select.select([self.from_child], [], [], 0.5)
            if ready:
                chunk = os.read(self.from_child, 65536)
                if not chunk:
                    raise RuntimeError("chromium ended")
                self.buffer += chunk
        message, self.buffer = self.buffer.split(b"\0", 1)
        return json.loads(message)

    def call(self, method, params=None, session=True):
        self.next_id += 1
        command = {"id": self.next_id, "method": method, "params": params or {}}
        if session and self.session:
            command["sessionId"] = self.session
        os.write(self.to_child, json.dumps(command).encode() + b"\0")
        deadline = time.monotonic() + TIMEOUT
        while True:
            message = self._read_message(deadline)
            if message.get("id") == self.next_id:
                if "error" in message:
                    raise RuntimeError(f"{method}: {message['error']}")
                return message.get("result", {})
            if "method" in message:
                self.events.append(message)

    def wait_for(self, method):
        deadline = time.monotonic() + TIMEOUT
        while True:
            for i, event in enumerate(self.events):
                if event["method"] == method:
                    return self.events.pop(i)
            self.events.append(self._read_message(deadline))

    def close(self):
        try:
            self.call("Browser.close", session=False)
        except Exception:
            pass
        try:
            self.proc.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.proc.kill()
            self.proc.wait()


def file_of(url):
    parsed = urllib.parse.urlparse(url)
    return Path(urllib.parse.unquote(parsed.path)).resolve(), parsed.fragment


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    folder = Path(sys.argv[1]).resolve()
    pages = sorted(folder.rglob("*.html"))
    if not pages:
        sys.exit(f"check-manual: no pages in {folder}")
    faults = []
    reports = {}
    with tempfile.TemporaryDirectory() as profile:
        browser = Browser(profile)
        try:
            target = browser.call("Target.createTarget", {"url": "about:blank"}, session=False)
            attached = browser.call("Target.attachToTarget",
                                    {"targetId": target["targetId"], "flatten": True}, session=False)
            browser.session = attached["sessionId"]
            for method in ("Page.enable", "Network.enable", "Runtime.enable"):
                browser.call(method)
            for page in pages:
                name = page.relative_to(folder)
                browser.events.clear()
                navigated = browser.call("Page.navigate", {"url": page.as_uri()})
                if navigated.get("errorText"):
                    faults.append(f"{name}: does not load ({navigated['errorText']})")
                    continue
                browser.wait_for("Page.loadEventFired")
                result = browser.call("Runtime.evaluate", {"expression": INSPECT, "returnByValue": True})
                report = json.loads(result["result"]["value"])
                reports[page] = report
                requests = {}
                for event in browser.events:
                    params = event.get("params", {})
                    if event["method"] == "Network.requestWillBeSent":
                        requests[params["requestId"]] = params["request"]["url"]
                    elif event["method"] == "Network.loadingFailed":
                        url = requests.get(params["requestId"], "?")
                        faults.append(f"{name}: {url} failed to load ({params.get('errorText')})")
                    elif event["method"] == "Runtime.exceptionThrown":
                        faults.append(f"{name}: script error {params['exceptionDetails'].get('text')}")
                if not report["title"].strip():
                    faults.append(f"{name}: no title")
                for image in report["images"]:
                    if not image["shown"]:
                        faults.append(f"{name}: image {image['src']} is not shown")
                print(f"{name}: loaded, {len(report['images'])} images, {len(report['links'])} links")
        finally:
            browser.close()

    linked = set()
    for page, report in reports.items():
        name = page.relative_to(folder)
        for link in report["links"]:
            scheme = urllib.parse.urlparse(link).scheme
            if scheme != "file":
                faults.append(f"{name}: link {link} leaves the manual")
                continue
            path, fragment = file_of(link)
            if not path.exists():
                faults.append(f"{name}: broken link {link}")
                continue
            if path != page:
                linked.add(path)
            if fragment and path.suffix == ".html":
                ids = reports.get(path, {}).get("ids", [])
                if fragment not in ids:
                    faults.append(f"{name}: link {link} names a missing anchor")
    for page in pages:
        if page.name != "index.html" and page not in linked:
            faults.append(f"{page.relative_to(folder)}: no page links to it")

    for fault in faults:
        print("FAIL:", fault, file=sys.stderr)
    if faults:
        sys.exit(1)
    print(f"check-manual: {len(pages)} pages checked in Chromium")


if __name__ == "__main__":
    main()
